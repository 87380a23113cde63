#include "tests/support/RecordingLauncher.h"

RecordingLauncher::RecordingLauncher() : previous(Launcher::Replace(this)) {}

RecordingLauncher::~RecordingLauncher()
{
    Launcher::Replace(previous);
}

bool RecordingLauncher::StartProgram(const QString &path)
{
    requests.append("start " + path);
    return true;
}

bool RecordingLauncher::OpenDocument(const QString &path)
{
    requests.append("open " + path);
    return true;
}
