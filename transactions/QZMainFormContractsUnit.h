#pragma once

#include "transactions/QZContractTagsUnit.h"
#include "transactions/QZContractsStore.h"

#include "transactions/QZMSWordUnit.h"
#include "transactions/QZThreadContractsUnit.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QZListView;
class TADOConnection;

// The controller of the main window's Contracts tab: the contract templates in ListView8, added
// from files and deleted by an active Administrator, saved into a folder by anyone; and the
// opening, editing and printing of contract documents of either table.
class QZMainFormContracts
{
public:
    QZMainFormContracts();

    // The tags a contract's text may hold, and the fills that put the transaction's values in.
    QZContractTags tags;

    void InitContracts();
    void InitList();
    void AddContracts();
    void SaveContracts();
    // Writes the selected templates into folder, each under its bare file name.
    void SaveConToDir(const QString &folder);
    void DeleteContracts();
    // None when it could not be read, which was told.
    std::optional<bool> ContractExistsInDB(const QString &fileName, QZContractTable table);
    // On the connection given: the document worker asks from its own thread, and tells nothing.
    // True when unsure: the update that follows matches the row by its id, and adds it anew when
    // none matched.
    bool ContractExistsInDB(int id, QZContractTable table, TADOConnection *connection);

    // The selected rows of list opened for editing; templates only by an active Administrator.
    void EditContracts(QZListView *list);
    // The selected rows of list printed, their tags filled from the two products.
    void PrintContracts(QZListView *list, bool archive, int mainId, int secondId);
    // One document, the row id of the table tableName: written into a new temporary file and
    // handed to a worker with the verb ("edit" or "print"); word-processor documents to be
    // printed are filled and shown by the office program instead, when it is there.
    void ExOpOnContract(int id, const QString &verb, const QString &tableName, bool archive, int mainId,
                        int secondId);
    // At the program's end: every worker stopped, its last change stored, and waited for.
    void EndWorkers();

    // Made at the first word-processor print, kept for the run.
    std::unique_ptr<QZMSWord> word;

private:
    // The rank and state as stored now; a refusal shows the rights message.
    static bool MayChange();
    // A chosen file stored as a template; false when the user cancels the rest of the batch, or a
    // write failed (told). A write refused under its locks is told and the batch goes on.
    bool AddFile(const QString &path);
    void OnSelectedRows(QZListView *list, const QString &verb, bool archive, int mainId, int secondId);
    // The tags of a text document filled in its file; false when a fill failed.
    bool FillText(const QString &path, bool archive, int mainId, int secondId);
    // A word-processor document filled in the office program and shown there.
    void PrintWithWord(const QString &path, bool archive, int mainId, int secondId);

    // Every worker started in the run; their slots keep pointing at them.
    std::vector<std::unique_ptr<QZThreadContracts>> workers;
};

// Made when the program loads; lives until the process ends.
extern QZMainFormContracts *mainFormContracts;
