/*
 * Installs itself as the launcher on construction and hands the earlier one back on destruction,
 * so instances must end in reverse order of creation. Each request becomes one text line, appended
 * under the mutex by Record, which also gives the fixed answer. Requests and LastArguments copy
 * the lists out under the same mutex, because document workers call in from their own threads.
 */
#include "tests/support/RecordingLauncher.h"

// The launcher that Replace returns is kept as previous and given back to Replace in the
// destructor.
RecordingLauncher::RecordingLauncher(Answer answer)
    : succeeds(answer == Answer::Succeeds), previous(Launcher::Replace(this))
{
}

RecordingLauncher::~RecordingLauncher()
{
    Launcher::Replace(previous);
}

bool RecordingLauncher::Record(const QString &request)
{
    const QMutexLocker lock(&mutex);
    requests.append(request);
    return succeeds;
}

bool RecordingLauncher::StartProgram(const QString &path, const QStringList &arguments)
{
    {
        const QMutexLocker lock(&mutex);
        lastArguments = arguments;
    }
    // No trailing blank is written without arguments: path "/bin/x" records "start /bin/x", and
    // with {"-a", "b"} it records "start /bin/x -a b".
    return Record(arguments.isEmpty() ? "start " + path : "start " + path + " " + arguments.join(' '));
}

bool RecordingLauncher::OpenDocument(const QString &path)
{
    // onOpen is copied under the lock and run outside it, so an action that calls back into this
    // launcher (Requests, OnOpen) does not block on the non-recursive mutex.
    std::function<void(const QString &)> action;
    {
        const QMutexLocker lock(&mutex);
        action = onOpen;
    }
    if (action)
        action(path);
    return Record("open " + path);
}

bool RecordingLauncher::OpenAddress(const QUrl &address)
{
    return Record("address " + address.toString());
}

bool RecordingLauncher::PrintFile(const QString &path)
{
    return Record("print " + path);
}

QStringList RecordingLauncher::Requests() const
{
    const QMutexLocker lock(&mutex);
    return requests;
}

QStringList RecordingLauncher::LastArguments() const
{
    const QMutexLocker lock(&mutex);
    return lastArguments;
}

void RecordingLauncher::OnOpen(std::function<void(const QString &)> action)
{
    const QMutexLocker lock(&mutex);
    onOpen = std::move(action);
}
