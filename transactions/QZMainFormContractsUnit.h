#pragma once

#include "transactions/QZContractTagsUnit.h"
#include "transactions/QZContractsStore.h"

#include <QString>

class TADOConnection;

// The controller of the main window's Contracts tab: the contract templates in ListView8, added
// from files and deleted by an active Administrator, saved into a folder by anyone.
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
    // True when unsure: the caller then asks before it replaces, or updates instead of adding.
    bool ContractExistsInDB(const QString &fileName, QZContractTable table);
    // On the connection given: the document worker asks from its own thread.
    bool ContractExistsInDB(int id, QZContractTable table, TADOConnection *connection);

private:
    // The rank and state as stored now; a refusal shows the rights message.
    static bool MayChange();
    // A chosen file stored as a template; false when the user cancels the rest of the batch.
    bool AddFile(const QString &path);
};

// Made when the program loads; lives until the process ends.
extern QZMainFormContracts *mainFormContracts;
