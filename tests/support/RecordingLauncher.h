#pragma once

#include "platform/launcher/Launcher.h"

#include <QStringList>

// Stands in for the desktop launcher while it lives: records what it was asked to start or
// open ("start <path>", "start <path> <arguments joined by blanks>", "open <path>") and starts nothing. It answers that it succeeded, or,
// made to fail, that it could not (a desktop without a program for the file).
class RecordingLauncher : public Launcher
{
public:
    enum class Answer { Succeeds, Fails };

    explicit RecordingLauncher(Answer answer = Answer::Succeeds);
    ~RecordingLauncher() override;
    RecordingLauncher(const RecordingLauncher &) = delete;
    RecordingLauncher &operator=(const RecordingLauncher &) = delete;

    bool StartProgram(const QString &path, const QStringList &arguments = QStringList()) override;
    bool OpenDocument(const QString &path) override;

    QStringList Requests() const { return requests; }

private:
    QStringList requests;
    bool succeeds;
    Launcher *previous;
};
