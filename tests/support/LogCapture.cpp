/*
 * Installs a handler that keeps each message of the "domusterra.debug" category in a shared list
 * and hands every other message to the handler installed before, which the object restores when it
 * goes.
 */
#include "tests/support/LogCapture.h"

#include <QLoggingCategory>
#include <QMutex>

namespace
{
QMutex mutex;
QStringList captured;
QtMessageHandler chained = nullptr;

// Globals, because a message handler is a plain function; the mutex guards messages arriving from
// other threads.
void Collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "domusterra.debug") == 0) {
        QMutexLocker lock(&mutex);
        captured << message;
        return;
    }
    if (chained)
        chained(type, context, message);
}
}

LogCapture::LogCapture()
{
    Clear();
    QLoggingCategory::setFilterRules("domusterra.debug.debug=true");
    previous = qInstallMessageHandler(Collect);
    chained = previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::Lines() const
{
    QMutexLocker lock(&mutex);
    return captured;
}

void LogCapture::Clear()
{
    QMutexLocker lock(&mutex);
    captured.clear();
}
