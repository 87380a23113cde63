#include "tests/support/RecordingLauncher.h"

RecordingLauncher::RecordingLauncher(Answer answer)
    : succeeds(answer == Answer::Succeeds), previous(Launcher::Replace(this))
{
}

RecordingLauncher::~RecordingLauncher()
{
    Launcher::Replace(previous);
}

bool RecordingLauncher::StartProgram(const QString &path, const QStringList &arguments)
{
    requests.append(arguments.isEmpty() ? "start " + path : "start " + path + " " + arguments.join(' '));
    return succeeds;
}

bool RecordingLauncher::OpenDocument(const QString &path)
{
    requests.append("open " + path);
    return succeeds;
}
