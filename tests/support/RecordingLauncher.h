#pragma once

#include "platform/launcher/Launcher.h"

#include <QStringList>

// Stands in for the desktop launcher while it lives: records what it was asked to start or
// open ("start <path>", "open <path>") and starts nothing.
class RecordingLauncher : public Launcher
{
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    RecordingLauncher(const RecordingLauncher &) = delete;
    RecordingLauncher &operator=(const RecordingLauncher &) = delete;

    bool StartProgram(const QString &path) override;
    bool OpenDocument(const QString &path) override;

    QStringList Requests() const { return requests; }

private:
    QStringList requests;
    Launcher *previous;
};
