#pragma once

#include "platform/launcher/Launcher.h"

#include <QMutex>
#include <QStringList>

#include <functional>

// Stands in for the desktop launcher while it lives: records what it was asked to start, open
// or print ("start <path>", "start <path> <arguments joined by blanks>", "open <path>",
// "address <url>", "print <path>") and starts nothing. It answers that it succeeded, or, made to fail, that it
// could not (a desktop without a program for the file). Document workers call it from their
// own threads.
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
    bool OpenAddress(const QUrl &address) override;
    bool PrintFile(const QString &path) override;

    QStringList Requests() const;
    // The arguments of the last program started.
    QStringList LastArguments() const;
    // Plays the program the document is opened with: runs on the caller's thread with the
    // path, before the answer.
    void OnOpen(std::function<void(const QString &)> action);

private:
    bool Record(const QString &request);

    mutable QMutex mutex;
    QStringList requests;
    QStringList lastArguments;
    std::function<void(const QString &)> onOpen;
    bool succeeds;
    Launcher *previous;
};
