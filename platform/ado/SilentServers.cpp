#include "platform/ado/SilentServers.h"

#include "platform/action/ActionEnd.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QThread>

namespace
{
// Of the window's thread alone.
QHash<QString, EOleException> silent;

bool OnTheWindowsThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}

void ThrowFailure(const QString &message, int code)
{
    if (code == 2013)
        throw ENoAnswer(message, code);
    throw EOleException(message, code);
}

void ThrowFailure(const QString &message, const QSqlError &error)
{
    ThrowFailure(message, error.nativeErrorCode().toInt());
}

void ThrowOpenFailure(const QString &message, int code, qint64 waitedMs, int limitSeconds)
{
    // The client's timer is no finer than this.
    constexpr qint64 slack = 100;
    if (waitedMs >= limitSeconds * 1000 - slack)
        throw ENoAnswer(message, code);
    ThrowFailure(message, code);
}

void ThrowOpenFailure(const QString &message, const QSqlError &error, qint64 waitedMs, int limitSeconds)
{
    ThrowOpenFailure(message, error.nativeErrorCode().toInt(), waitedMs, limitSeconds);
}

namespace SilentServers
{
void Found(const QString &server, const ENoAnswer &failure)
{
    if (!OnTheWindowsThread())
        return;
    // After all that the action leaves for its end: the trees and lists it reads again then are
    // still its own.
    if (silent.isEmpty())
        ActionEnd::Last([] { silent.clear(); });
    silent.insert(server, EOleException(failure.Message, failure.NativeError));
}

void Check(const QString &server)
{
    if (!OnTheWindowsThread())
        return;
    if (const auto found = silent.constFind(server); found != silent.constEnd())
        throw *found;
}
}
