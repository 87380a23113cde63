/*
 * Runs each look on a new QThread with its own ServerWait, and joins and deletes that thread on
 * this object's thread, either when its queued report arrives or when Stop or MakeWay ends it.
 */
#include "platform/ado/LookThread.h"

#include <QThread>

bool LookThread::Steps::Begin()
{
    int waiting = Waiting;
    // True on the first call and again once Working; false once MakeWay has set LetGo.
    return phase.compare_exchange_strong(waiting, Working) || waiting == Working;
}

LookThread::~LookThread()
{
    Stop();
}

void LookThread::Start(std::chrono::milliseconds limit, Look look)
{
    Stop();
    // The number lets Over ignore a report queued by a look that Stop has already joined.
    const int number = ++looks;
    phase = Waiting;
    wait = std::make_unique<ServerWait>(limit);
    thread = QThread::create([this, number, look = std::move(look), &lookWait = *wait] {
        Steps steps(lookWait, phase);
        look(steps);
        QMetaObject::invokeMethod(this, [this, number] { Over(number); }, Qt::QueuedConnection);
    });
    thread->start();
}

bool LookThread::UnderWay() const
{
    return thread != nullptr;
}

void LookThread::Stop()
{
    if (!thread)
        return;
    wait->End();
    Join();
}

void LookThread::MakeWay()
{
    if (!thread)
        return;
    wait->End();
    int waiting = Waiting;
    if (!phase.compare_exchange_strong(waiting, LetGo) && waiting == Working)
        Join();
}

void LookThread::Over(int look)
{
    // A look that was stopped has been waited for already.
    if (look != looks || !thread)
        return;
    Join();
    Q_EMIT Ended();
}

void LookThread::Join()
{
    thread->wait();
    delete thread;
    thread = nullptr;
    wait.reset();
}
