/*
 * Done quits the nested loop at once and the single-shot limit quits it at the deadline; done
 * alone tells which of them came first.
 */
#include "platform/wait/NestedWait.h"

NestedWait::NestedWait(QDeadlineTimer until) : deadline(until)
{
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
}

void NestedWait::Done()
{
    done = true;
    loop.quit();
}

bool NestedWait::Run()
{
    if (done)
        return true;
    if (deadline.hasExpired())
        return false;
    if (!deadline.isForever())
        limit.start(std::chrono::milliseconds(deadline.remainingTime()));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    return done;
}
