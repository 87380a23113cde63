/*
 * Runs the Contracts tab's list of contract templates. InitList reads every template from
 * QZContractsStore into ListView8. AddContracts checks the rank and sends each chosen file through
 * AddFile. SaveContracts asks for a folder, and SaveConToDir writes the selected rows into it.
 * DeleteContracts removes the selected rows. MayChange gives a quick refusal before any dialog
 * opens, and every write then checks the Administrator rank again under QZTableLocks on the users
 * and contracts tables. The list is read again after a batch of adds and after a removal that
 * reports success.
 */
#include "transactions/QZMainFormContractsUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "foundation/EQZFileUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZFolderExportUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZNamedSave.h"
#include "foundation/QZStringUnit.h"
#include "platform/launcher/ContractKinds.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"
#include "transactions/QZListRemoval.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Built during static initialization, so the constructor and its tag arrays are ready before any
// tab handler runs.
QZMainFormContracts *mainFormContracts = new QZMainFormContracts;

namespace
{
// Joined with a method name to make the label that each guard, list read and change reports under.
const QString scope = "QZMainFormContracts::";
// Shown both by MayChange and by the check under locks, so either refusal reads the same.
const QString rightsMessage = "You do not have the right to delete or add new \"Contracts\".\n\n"
                              "Your rank is \"User\".\n"
                              "Only users with rank \"Administrator\" have the right to delete or add new \"Contracts\".";
// The column whose trimmed text SaveConToDir uses as the file name to write.
constexpr int nameColumn = 1;
// The rank and the templates looked at again under the locks a change of the templates writes with.
const QStringList templateTables{"users", "contracts"};

// Wraps text in double quotes for messages, e.g. a.docx becomes "a.docx".
QString Quoted(const QString &text)
{
    return "\"" + text + "\"";
}
}

// Fills both tag arrays of tags once, when the global instance is built.
QZMainFormContracts::QZMainFormContracts()
{
    tags.Init_pdTagsArray();
    tags.Init_odTagsArray();
}

bool QZMainFormContracts::MayChange()
{
    // The result comes straight from the stored rank; the write that follows still checks it again
    // under its locks.
    return QZChecks::ActiveAdministratorRights(scope + "MayChange", rightsMessage);
}

void QZMainFormContracts::InitContracts()
{
    QZGuard::RunVoid(scope + "InitContracts", [this] {
        // Cleared before InitList, which also clears, so the tab never shows rows from before the
        // read.
        MainForm->ListView8->clear();
        InitList();
    });
}

void QZMainFormContracts::InitList()
{
    // The read runs inside QZListRead::Fill, which reports a failure under "The contracts". Each
    // template becomes one numbered row, and its payload carries the id that the save and the
    // removal read back.
    QZListRead::Fill(scope + "InitList", "The contracts", MainForm->ListView8, [] {
        QZListView *list = MainForm->ListView8;
        list->clear();
        for (const QZContract &contract : QZContractsStore::Templates())
            list->AddNumberedRow({contract.name}, contract.Payload(mainConfig->tableContracts));
    });
}

void QZMainFormContracts::AddContracts()
{
    QZGuard::RunVoid(scope + "AddContracts", [this] {
        // A User is refused here, before the file dialog opens.
        if (!MayChange())
            return;
        const QStringList files = MainForm->OpenDialog1->Execute();
        if (files.isEmpty())
            return;
        // A skipped file returns true and the loop goes on; only a cancel or a failed write
        // returns false and ends the batch.
        for (const QString &path : files)
            if (!AddFile(path))
                break;
        // Runs even after a break, so the templates added before the stop are shown.
        InitList();
    });
}

bool QZMainFormContracts::AddFile(const QString &path)
{
    // Each check shows its own message and returns true, so a refused file never stops the rest of
    // the batch.
    const QString name = QZFile::GetFileName(path, true);
    if (!ContractKinds::IsKnown(name)) {
        Prompt::ShowMessage(ContractKinds::Refusal(name));
        return true;
    }
    if (!QZFile::IsFile(path)) {
        Prompt::ShowMessage("File " + Quoted(path) + " do not exists.");
        return true;
    }
    const qint64 size = QZFile::GetFileSize(path);
    // Integer division: a limit of 1048576 bytes shows "1024", and a limit of 1500 bytes shows
    // "1".
    const QString limit = QString::number(mainConfig->maxAttachedFileSize / 1024);
    if (size > mainConfig->maxAttachedFileSize) {
        Prompt::ShowMessage("The file " + Quoted(name) + " is bigger than " + Quoted(limit) + " KiloBytes.\n\n"
                            + "Please choose a file smaller than " + Quoted(limit) + " KiloBytes.");
        return true;
    }
    if (size == 0) {
        Prompt::ShowMessage("The file " + Quoted(name) + " is empty \"0\" Bytes.\n\n"
                            + "Please choose a file bigger than \"0\" Bytes.");
        return true;
    }
    // Told for what it is before the look-up, whose failure would read as an existing contract.
    const QString nameType = Schemator::QZSchema::ColumnType("contracts", "name");
    if (const QString refusal = QZFieldCheck::Refusal("Contract Name", name, nameType); !refusal.isEmpty()) {
        Prompt::ShowMessage("The file " + Quoted(name) + " cannot be added.\n\n" + refusal);
        return true;
    }
    // None means the look-up failed and was already reported, so the batch stops.
    const std::optional<bool> exists = ContractExistsInDB(name, QZContractTable::Templates);
    if (!exists)
        return false;
    // Yes falls through to the write, No skips only this file, and Cancel stops the batch.
    if (*exists) {
        const Prompt::Answer answer = Prompt::YesNoCancel("Contract " + Quoted(name) + " already exists in database.\n"
                                                          + "Do you want to replaced it?",
                                                          "Confirmation!");
        if (answer == Prompt::Answer::Cancel)
            return false;
        if (answer == Prompt::Answer::No)
            return true;
    }
    // Lets the window repaint after the question closes, before a possibly long read.
    QCoreApplication::processEvents();
    const QByteArray content = QZFile::GetFileContentA(path);
    // Null, not empty, marks a failed read; empty files were refused above. The throw leaves the
    // batch loop and skips the list refresh after it.
    if (content.isNull())
        ThrowCoded<EQZFile>(1, "Unable to read file " + Quoted(path));
    // The rank and the name looked at again under the locks: a template of that name added
    // meanwhile is not replaced unasked; one gone since the question leaves nothing to replace,
    // and the file is added.
    return QZChange::Attempt(scope + "AddContracts", QString(), [&] {
               // Held for the whole lambda, so the rank check and the name look-up below see the
               // same state as the write.
               const QZTableLocks locks(templateTables);
               QZParents::ActiveAdministrator(rightsMessage);
               // Replaces weighs the user's earlier answer against a fresh look-up. Any outcome
               // but Failed returns true, so a write refused under the locks lets the batch go on.
               if (QZNamedSave::Replaces(*exists, QZContractsStore::NameExists(name, QZContractTable::Templates),
                                         "Contract " + Quoted(name), "add"))
                   QZContractsStore::Replace(name, content);
               else
                   QZContractsStore::Add(name, content);
           })
           != QZChange::Outcome::Failed;
}

void QZMainFormContracts::SaveContracts()
{
    QZGuard::RunVoid(scope + "SaveContracts", [this] {
        if (MainForm->ListView8->SelectedRows().isEmpty()) {
            Prompt::ShowMessage("Please select the contracts from list.");
            return;
        }
        // An empty result means the dialog was cancelled, which is silent; a name of only spaces
        // gets a message instead.
        const QString folder = MainForm->dcBrowseDialog1->Execute();
        if (folder.isEmpty())
            return;
        if (QZString::Trim(folder).isEmpty()) {
            Prompt::ShowMessage("Please choose a valid directory.");
            return;
        }
        SaveConToDir(folder);
    });
}

void QZMainFormContracts::SaveConToDir(const QString &folder)
{
    QZGuard::RunVoid(scope + "SaveConToDir", [&folder] {
        // Checked again here because the method is public and may be given any path.
        if (!QFileInfo(folder).isDir()) {
            Prompt::ShowMessage("Directory " + Quoted(folder) + " do not exists.\nPlease try again.");
            return;
        }
        // The function builds the Yes/No/Cancel question the exporter asks when a target file
        // already exists.
        const QZFolderExport exporter(folder, "contract", [](const QString &target) {
            return "This file " + Quoted(target) + " already exists.\n" + "Do you want to replaced it?\n\n"
                   + "Click \"Yes\" to replace it.\n" + "Click \"No\" to not replace it.\n"
                   + "Click \"Cancel\" to stop the saving action.";
        });
        for (const QTreeWidgetItem *row : MainForm->ListView8->SelectedRows()) {
            const int id = QZListView::Info(row).id;
            const QZFolderExport::Step step =
                exporter.Write(QZString::Trim(row->text(nameColumn)), [id] { return QZContractsStore::Content(id); });
            // Stopped (Cancel) or Failed ends the loop; any other step moves on to the next row.
            if (step == QZFolderExport::Step::Stopped || step == QZFolderExport::Step::Failed)
                break;
        }
    });
}

void QZMainFormContracts::DeleteContracts()
{
    QZGuard::RunVoid(scope + "DeleteContracts", [this] {
        if (!MayChange())
            return;
        // Remove gets the tables to lock and a rank check to run under them. The list is read
        // again only when it returns true.
        if (QZListRemoval::Remove(MainForm->ListView8, "Please select a contract from list.",
                                  "You choose to delete one o more contracts.\n"
                                  "Deleted data cannot be recovered.\n\n"
                                  "Do you want to continue?",
                                  {templateTables, [] { QZParents::ActiveAdministrator(rightsMessage); }},
                                  QZContractsStore::Delete, scope + "DeleteContracts"))
            InitList();
    });
}

std::optional<bool> QZMainFormContracts::ContractExistsInDB(const QString &fileName, QZContractTable table)
{
    // QZActionFailure::Needed reports a failed look-up and turns it into none; "The contracts"
    // names the data in that report.
    return QZActionFailure::Needed(scope + "ContractExistsInDB(fileName, table)", "The contracts",
                                   [&] { return QZContractsStore::NameExists(fileName, table); });
}

bool QZMainFormContracts::ContractExistsInDB(int id, QZContractTable table, TADOConnection *connection)
{
    // The true given to Run is the answer when the look-up throws.
    return QZGuard::Run(scope + "ContractExistsInDB(id, table)", true,
                        [&] { return QZContractsStore::IdExists(id, table, connection); });
}
