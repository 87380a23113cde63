/*
 * Keeps one installed wait notice and the thread that installed it, and gives the notice only to
 * calls made from that same thread.
 */
#include "platform/ado/StatementWaitNotice.h"

#include <QThread>

StatementWaitNotice *StatementWaitNotice::installed = nullptr;
QThread *StatementWaitNotice::owner = nullptr;

void StatementWaitNotice::Install(StatementWaitNotice *notice)
{
    installed = notice;
    owner = QThread::currentThread();
}

StatementWaitNotice *StatementWaitNotice::ForThisThread()
{
    return QThread::currentThread() == owner ? installed : nullptr;
}
