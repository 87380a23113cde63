/*
 * Opens contract documents selected in a list for editing or printing. OnSelectedRows collects the
 * selected rows and calls ExOpOnContract for each of them. ExOpOnContract takes a free contract
 * slot and writes the stored document into the temporary folder. For printing, it first fills the
 * product fields: text kinds through FillText, doc and dot files through the word processor in
 * PrintWithWord. Unless the word processor shows the preview itself, a QZThreadContracts worker is
 * started on the file, stored in its slot and kept in workers, which EndWorkers stops and waits
 * for.
 */
#include "transactions/QZMainFormContractsUnit.h"

#include "foundation/QZFileUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZContractFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{
const QString scope = "QZMainFormContracts::";
// Extensions whose fields FillText replaces before printing.
const QStringList textKinds{"rtf", "txt", "htm", "html", "mht", "mhtml"};
const QString fillFailure = "Unable to replace fields for printing operation.";

// One block of ExOpOnContract: a failure is logged under its number and shown as the warning
// about the file, path as it stands then; false then.
template <typename Body>
bool Block(int number, const QString &path, Body &&body)
{
    try {
        // Only exceptions derived from std::exception are caught; a false result from body shows
        // no warning.
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        QZGuard::Log(scope + "ExOpOnContract " + QString::number(number), error);
        Prompt::ShowMessage("Unable to execute action on file \"" + path + "\".", "Warning!", Prompt::Icon::Warning);
        return false;
    }
}
}

void QZMainFormContracts::EditContracts(QZListView *list)
{
    QZGuard::RunVoid(scope + "EditContracts", [&] { OnSelectedRows(list, mainConfig->verbEdit, false, 0, 0); });
}

void QZMainFormContracts::PrintContracts(QZListView *list, bool archive, int mainId, int secondId)
{
    QZGuard::RunVoid(scope + "PrintContracts",
                     [&] { OnSelectedRows(list, mainConfig->verbPrint, archive, mainId, secondId); });
}

void QZMainFormContracts::OnSelectedRows(QZListView *list, const QString &verb, bool archive, int mainId,
                                         int secondId)
{
    QList<QZItemInfo> rows;
    // The infos are copied out first, so the loop below does not depend on the selection staying
    // the same.
    for (const QTreeWidgetItem *row : list->SelectedRows())
        rows << QZListView::Info(row);
    if (rows.isEmpty()) {
        Prompt::ShowMessage("Please select at least one row from list.");
        return;
    }
    // A template changes as it does when it is added: only by an active Administrator.
    const bool templates = std::any_of(rows.cbegin(), rows.cend(), [](const QZItemInfo &info) {
        return info.tableName == mainConfig->tableContracts;
    });
    if (verb == mainConfig->verbEdit && templates && !MayChange())
        return;
    for (const QZItemInfo &info : std::as_const(rows)) {
        ExOpOnContract(info.id, verb, info.tableName, archive, mainId, secondId);
        // Lets the window repaint and respond between documents.
        QCoreApplication::processEvents();
    }
}

void QZMainFormContracts::ExOpOnContract(int id, const QString &verb, const QString &tableName, bool archive,
                                         int mainId, int secondId)
{
    const int index = mainConfig->GetContractIndex();
    // -1 means no free slot; the limit shown is contractThreadCount.
    if (index == -1) {
        Prompt::ShowMessage("You cannot open more than \"" + QString::number(mainConfig->contractThreadCount)
                            + "\" contracts per program instance.");
        return;
    }
    // Declared outside the blocks because block 3 uses them; a failure in block 1 before path is
    // set names an empty path.
    QString folder;
    QString fileName;
    QString path;
    QZContractDocument document;
    bool found = false;
    if (!Block(1, path, [&] {
            const auto stored = QZContractsStore::Document(id, QZContractsStore::TableOf(tableName));
            // Deleted by another user since the list was filled.
            if (!stored)
                return true;
            folder = mainConfig->GetTempFolder();
            // "0" is the marker for no temporary folder.
            if (folder == "0")
                throw Exception("No temporary folder.");
            document = *stored;
            // Until the file exists, a warning names the folder; after that, the full file path.
            path = folder;
            fileName = QZContractFile::Create(folder, document.name, document.content);
            path = folder + fileName;
            found = true;
            return true;
        })
        || !found)
        return;
    Block(3, path, [&] {
        if (verb == mainConfig->verbPrint) {
            // Lowercased before the comparisons below, which use lowercase names only.
            const QString kind = QZFile::GetExtention(fileName, false).toLower();
            // A failed fill returns false without throwing, so only fillFailure is shown and no
            // worker starts.
            if (textKinds.contains(kind) && !FillText(path, archive, mainId, secondId)) {
                Prompt::ShowMessage(fillFailure);
                return false;
            }
            if (kind == "doc" || kind == "dot") {
                if (QZMSWord::IsMSOfficeInstalled()) {
                    // PrintWithWord shows the preview itself, so no worker is started for this
                    // file.
                    PrintWithWord(path, archive, mainId, secondId);
                    return false;
                }
                // A Yes falls through to the worker, which prints the file with its fields
                // unreplaced.
                if (Prompt::YesNo("You do not have \"LibreOffice Writer\" installed on your computer.\n\n"
                                  "Do you want to continue printing without replacing the contract fields?",
                                  "Confirmation!")
                    != Prompt::Answer::Yes)
                    return false;
            }
        }
        auto worker = std::make_unique<QZThreadContracts>();
        worker->slotIndex = index;
        worker->contractId = id;
        worker->verb = verb;
        worker->contractName = document.name;
        worker->tableName = tableName;
        worker->fileName = fileName;
        worker->folder = folder;
        worker->fileExtension = QZFile::GetExtention(fileName, true);
        worker->transactionId = document.transactionId;
        worker->userId = mainConfig->currentUserId;
        worker->start();
        // The slot keeps a raw pointer; ownership stays in workers.
        mainConfig->contractThreads[index] = worker.get();
        workers.push_back(std::move(worker));
        return true;
    });
}

bool QZMainFormContracts::FillText(const QString &path, bool archive, int mainId, int secondId)
{
    // && stops at the first failed replacement, in the order main PDA, second PDA, main ODA,
    // second ODA; the main product goes with true.
    return tags.ReplaceFieldsPDA(path, mainId, true, archive) && tags.ReplaceFieldsPDA(path, secondId, false, archive)
           && tags.ReplaceFieldsODA(path, mainId, true, archive)
           && tags.ReplaceFieldsODA(path, secondId, false, archive);
}

void QZMainFormContracts::PrintWithWord(const QString &path, bool archive, int mainId, int secondId)
{
    // Created on first use and reused for later prints.
    if (!word)
        word = std::make_unique<QZMSWord>();
    word->_ConnectMSWordApplication(true);
    word->_OpenMSWordDocument(path);
    QZMSWord *const document = word.get();
    if (!(tags.ReplaceFieldsPDMSWord(document, mainId, true, archive)
          && tags.ReplaceFieldsPDMSWord(document, secondId, false, archive)
          && tags.ReplaceFieldsODMSWord(document, mainId, true, archive)
          && tags.ReplaceFieldsODMSWord(document, secondId, false, archive))) {
        Prompt::ShowMessage(fillFailure);
        return;
    }
    // Lets pending events run before the preview opens.
    QCoreApplication::processEvents();
    word->_PrintPreviewDocument();
}

void QZMainFormContracts::EndWorkers()
{
    // Interruption is requested of every worker before any wait, so they stop together rather than
    // one after another.
    for (const auto &worker : workers)
        worker->requestInterruption();
    for (const auto &worker : workers)
        worker->wait();
}
