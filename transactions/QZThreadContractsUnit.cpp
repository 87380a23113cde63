/*
 * A worker thread that opens a contract document in an external program, then watches it while it
 * is edited. Every 100 ms it polls the file's modification time and stores each newer version in
 * the database, over a connection cloned from the main one's settings. run opens the file, returns
 * at once when printing, and loops until ended is set or an interruption is requested. Messages
 * and the program question are queued to the GUI thread; the question is waited on through a
 * semaphore. savedWriteTime, currentWriteTime, failureShown and ended carry state from one step to
 * the next.
 */
#include "transactions/QZThreadContractsUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/EQZFileUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/launcher/ContractKinds.h"
#include "platform/launcher/Launcher.h"
#include "platform/office/OfficeHelper.h"
#include "transactions/QZContractsStore.h"
#include "transactions/QZMainFormContractsUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>

#include <atomic>
#include <memory>

namespace
{
const QString scope = "QZThreadContracts::";
constexpr int pollMilliseconds = 100;

QString CodeMessage(int code, const QString &path)
{
    switch (code) {
    case DocumentCode::unknownKind:
        return ContractKinds::Refusal(path);
    case DocumentCode::noFile:
        return "The specified file was not found.";
    case DocumentCode::noFolder:
        return "The specified path was not found.";
    case DocumentCode::unreadable:
        return "Access to the specified file is denied.";
    default:
        return "There is no application associated with the given file name extension.";
    }
}

const QString chooseProgram = "Please choose how to open the file.\n\n"
                              "Click \"Yes\" to open with \"Text Editor\".\n"
                              "Click \"No\"  to open with \"Word Processor\"\n."
                              "Click \"Cancel\" to abort the action.";

// A question on its way to the GUI thread and its answer.
struct Question
{
    QSemaphore answered;
    std::atomic<bool> abandoned = false;
    Prompt::Answer answer = Prompt::Answer::Cancel;
};
}

QZThreadContracts::QZThreadContracts()
{
    // Only the connection settings are kept here; a connection is cloned in the worker thread at
    // each save.
    origin.ConnectionString = db->GetMySqlConnectionString(mainConfig->databaseName, db->host);
    origin.CommandTimeout = db->connection ? db->connection->CommandTimeout : origin.CommandTimeout;
}

QString QZThreadContracts::Path() const
{
    return folder + fileName;
}

void QZThreadContracts::run()
{
    OpenContractFile();
    // Printing needs no watch: the thread ends once the print is started.
    if (verb == mainConfig->verbPrint)
        return;
    // ended is set by a failed open, a lost file or a cancelled choice of program.
    while (!ended && !isInterruptionRequested()) {
        Poll();
        msleep(pollMilliseconds);
    }
    // Stopped at the program's end: the last change is stored too.
    if (!ended)
        Poll();
}

void QZThreadContracts::OpenContractFile()
{
    if (isOpened)
        return;
    Launcher &launcher = Launcher::Current();
    // The print verb prints; any other verb edits.
    const int code = verb == mainConfig->verbPrint ? launcher.PrintDocument(Path()) : launcher.EditDocument(Path());
    if (code == DocumentCode::done) {
        isOpened = true;
        // The write time at opening becomes the saved one, so a file left untouched is never
        // stored.
        InitDates();
        return;
    }
    Tell(CodeMessage(code, Path()), "Error", Prompt::Icon::Error);
    // Only a missing associated program leads to the question; every other failure ends the watch.
    if (code != DocumentCode::noProgram) {
        ended = true;
        return;
    }
    // The file's absolute path as the one argument: never read as an option.
    const QString path = QFileInfo(Path()).absoluteFilePath();
    switch (Ask(chooseProgram, "Confirmation!", Prompt::Icon::Information)) {
    case Prompt::Answer::Yes:
        launcher.StartProgram(Launcher::TextEditor(), {path});
        break;
    case Prompt::Answer::No:
        launcher.StartProgram(OfficeHelper::OfficeProgram(), {path});
        break;
    default:
        // Cancel, including the Cancel an abandoned question returns, ends the thread.
        ended = true;
    }
    // Opened in another program: savedWriteTime is still 0, so the first poll stores the file once.
}

bool QZThreadContracts::InitDates()
{
    if (!SetNewModifyDate())
        return false;
    savedWriteTime = currentWriteTime;
    return true;
}

bool QZThreadContracts::SetNewModifyDate()
{
    const QFileInfo file(Path());
    if (!file.isFile()) {
        LoseFile();
        return false;
    }
    currentWriteTime = file.lastModified().toMSecsSinceEpoch();
    return true;
}

void QZThreadContracts::LoseFile()
{
    Tell("Access denied for file \"" + Path() + "\"\n\nUnable to save possible modifications.", "Warning!",
         Prompt::Icon::Warning);
    ended = true;
}

void QZThreadContracts::Poll()
{
    // Nothing is stored while the write time is not newer: saved 1000 and current 1000 skips,
    // while current 1500 stores.
    if (!SetNewModifyDate() || savedWriteTime >= currentWriteTime)
        return;
    // The time read before the save: a version written meanwhile is stored at the next poll.
    const qint64 reached = currentWriteTime;
    if (SaveContract()) {
        savedWriteTime = reached;
        // A success re-arms the warning, so a run of failures is told once and a later failure is
        // told again.
        failureShown = false;
    } else if (!failureShown) {
        Tell("Unable to save file \"" + Path() + "\".", "Warning!", Prompt::Icon::Warning);
        failureShown = true;
    }
}

bool QZThreadContracts::SaveContract()
{
    return QZGuard::Run(scope + "SaveContract", false, [this] {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly))
            ThrowCoded<EQZFile>(1, "Unable to open file \"" + Path() + "\"");
        QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            ThrowCoded<EQZFile>(1, "Unable to read file \"" + Path() + "\"");
        // An empty file is stored as a single space.
        if (content.isEmpty())
            content = " ";
        const QZContractTable table = QZContractsStore::TableOf(tableName);
        // One connection per save, deleted when the lambda returns.
        const std::unique_ptr<TADOConnection> own(origin.CloneForThisThread());
        // The rank may have changed since the template was opened: the statements that store a
        // template look at it themselves.
        if (mainFormContracts->ContractExistsInDB(contractId, table, own.get())
            && QZContractsStore::Store(contractId, table, content, userId, own.get()))
            return true;
        // A template is reinserted only for an active Administrator; otherwise the throw ends this
        // save.
        if (table == QZContractTable::Templates && !QZChecks::IsActiveAdministratorFor(userId, own.get()))
            throw Exception("Only an active Administrator may change a contract template.");
        // Deleted by another user while the document was open.
        try {
            // The new id replaces contractId, so later polls store into the reinserted row.
            contractId = QZContractsStore::Reinsert(table, {contractName, content, transactionId}, userId, own.get());
        } catch (const EQZRefused &refusal) {
            // Its transaction went as well: the document has nowhere to go back to.
            if (!failureShown)
                Tell(refusal.Message, "Warning!", Prompt::Icon::Warning);
            failureShown = true;
            return false;
        }
        return true;
    });
}

void QZThreadContracts::Tell(const QString &text, const QString &caption, Prompt::Icon icon) const
{
    // Queued to the application object, so the message box opens on the GUI thread and this thread
    // does not wait for it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text, caption, icon] { Prompt::ShowMessage(text, caption, icon); },
        Qt::QueuedConnection);
}

Prompt::Answer QZThreadContracts::Ask(const QString &text, const QString &caption, Prompt::Icon icon) const
{
    // Shared ownership keeps the question alive for the queued call even after Ask has returned on
    // an interruption.
    const auto question = std::make_shared<Question>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [question, text, caption, icon] {
            // An interrupted Ask has set abandoned, so no box is shown when nobody waits for its
            // answer.
            if (question->abandoned)
                return;
            question->answer = Prompt::YesNoCancel(text, caption, icon);
            question->answered.release();
        },
        Qt::QueuedConnection);
    // Waits in 100 ms steps, so an interruption at the program's end is noticed while the box is
    // still pending.
    while (!question->answered.tryAcquire(1, pollMilliseconds)) {
        if (isInterruptionRequested()) {
            question->abandoned = true;
            return Prompt::Answer::Cancel;
        }
    }
    return question->answer;
}
