#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// What EditDocument and PrintDocument answer: done, or why the document was not handed over.
namespace DocumentCode
{
constexpr int done = 0;
constexpr int noFile = 2;
constexpr int noFolder = 3;
constexpr int unreadable = 5;
// No program for the file, or a print command that failed.
constexpr int noProgram = 1155;
// A kind of document that contracts do not use (ContractKinds).
constexpr int unknownKind = 1156;
}

// Starts programs and opens documents on the desktop. The programs reach it through
// Launcher::Current(), so that a test can put a recording one in its place.
class Launcher : public Replaceable<Launcher>
{
public:
    virtual ~Launcher();

    // Starts the program file detached with the arguments as they are, one vector element each
    // (never through a shell); false when it could not be started.
    virtual bool StartProgram(const QString &path, const QStringList &arguments = QStringList()) = 0;
    // Opens the file with the program the desktop associates with it; false when that failed.
    virtual bool OpenDocument(const QString &path) = 0;
    // Opens a web or mail address the same way.
    virtual bool OpenAddress(const QUrl &address) = 0;
    // Runs the print command with the file's path as its last argument and waits for it; false
    // when it could not be started, did not end in time or failed.
    virtual bool PrintFile(const QString &path) = 0;

    // The document handed to its associated program (OpenDocument) or to the print command
    // (PrintFile) once it is of a contract kind and the file is there and readable; a DocumentCode.
    int EditDocument(const QString &path);
    int PrintDocument(const QString &path);

    // The text editor of the settings, else the first of the usual ones found on PATH; empty
    // when there is none.
    static QString TextEditor();

    // The desktop's own.
    static Launcher &Default();
};

// The real one: QProcess. Files and addresses go to the desktop's opener (xdg-open on PATH),
// whose answer is waited for a few seconds: an opener that ends with a failure (no program for
// the file) is a failure; one still running then has found its program.
class DesktopLauncher : public Launcher
{
public:
    bool StartProgram(const QString &path, const QStringList &arguments = QStringList()) override;
    bool OpenDocument(const QString &path) override;
    bool OpenAddress(const QUrl &address) override;
    bool PrintFile(const QString &path) override;
};
