#include "platform/ado/LookThread.h"

#include <QThread>

LookThread::~LookThread()
{
    Stop();
}

void LookThread::Start(Look look)
{
    Stop();
    const int number = ++looks;
    thread = QThread::create([this, number, look = std::move(look)] {
        look(stop);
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
    stop = true;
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
    stop = false;
}
