/*
 * Runs the SQL for contract templates (contracts) and transactions' copies (trans_contracts):
 * listings, existence counts, inserts, updates, deletes and reads of the stored bytes. Some writes
 * depend on who writes or on whether a transaction still exists. Those writes put that condition
 * into the statement itself, so a refusal shows as zero matched rows. Assign and Overwrite instead
 * hold the locks of the pair tables and the templates, and check the transaction's stage again
 * before writing.
 */
#include "transactions/QZContractsStore.h"

#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"
#include "platform/errors/Exception.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionsStore.h"

namespace
{
QZContract MakeContract(const QZRow &row)
{
    return {row.Int("id"), row.Text("name")};
}

// Reads the num alias that every COUNT query here selects.
int Num(const QZRow &row)
{
    return row.Int("num");
}

// The locks of a copy of a template into a transaction.
QStringList CopyTables()
{
    // The pair tables plus contracts, because a copy reads the template while it writes
    // trans_contracts.
    return QZArchiveStore::tables + QStringList{"contracts"};
}

// The condition that the user :p_user_id is an active Administrator as stored now.
const QString activeAdministrator =
    "EXISTS (SELECT 1 FROM users WHERE users.id=:p_user_id AND users.`rank`=0 AND users.active=1)";

// Identifiers never come from outside: the table is one of these two.
QString TableName(QZContractTable table)
{
    // Any value other than Templates maps to trans_contracts.
    return table == QZContractTable::Templates ? "contracts" : "trans_contracts";
}
}

QZContractTable QZContractsStore::TableOf(const QString &tableName)
{
    // Maps a stored name back by comparing it with TableName, so both directions stay in step; for
    // example, "trans_contracts" gives Transactions.
    for (const QZContractTable table : {QZContractTable::Templates, QZContractTable::Transactions})
        if (TableName(table) == tableName)
            return table;
    throw Exception("\"" + tableName + "\" holds no contracts.");
}

QList<QZContract> QZContractsStore::Templates()
{
    // Sorted by name here, while OfTransaction leaves the order to the database.
    return QZSql::Rows<QZContract>("SELECT id, name FROM contracts ORDER BY name ASC", {}, MakeContract);
}

bool QZContractsStore::NameExists(const QString &name, QZContractTable table)
{
    // A missing count row reads as 0, so the name counts as absent.
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM " + TableName(table) + " WHERE name=:p_name",
                                {{"p_name", name}}, Num)
               .value_or(0)
           > 0;
}

bool QZContractsStore::IdExists(int id, QZContractTable table, TADOConnection *connection)
{
    // Runs on the worker's connection when one is given.
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM " + TableName(table) + " WHERE id=:p_id",
                                {{"p_id", id}}, Num, connection)
               .value_or(0)
           > 0;
}

int QZContractsStore::Add(const QString &name, const QByteArray &content, TADOConnection *connection)
{
    // insertId is the new row's generated id, narrowed to int.
    return int(QZSql::Execute("INSERT INTO contracts(name, contract) VALUES(:p_name, :p_contract)",
                              {{"p_name", name}, {"p_contract", content}}, connection)
                   .insertId);
}

bool QZContractsStore::Replace(const QString &name, const QByteArray &content)
{
    // Success is judged by matched rows, so a name match counts even when the bytes are already
    // the same.
    return QZSql::Execute("UPDATE contracts SET contract=:p_contract WHERE name=:p_name",
                          {{"p_contract", content}, {"p_name", name}})
               .rowsMatched
           > 0;
}

std::optional<QByteArray> QZContractsStore::Content(int id)
{
    // No row gives none, which callers take as the template being gone.
    return QZSql::FirstRow<QByteArray>("SELECT contract FROM contracts WHERE id=:p_id", {{"p_id", id}},
                                       [](const QZRow &row) { return row.Bytes("contract"); });
}

void QZContractsStore::Delete(int id)
{
    // An id that is already gone deletes nothing and raises nothing.
    QZSql::Execute("DELETE FROM contracts WHERE id=:p_id", {{"p_id", id}});
}

std::optional<QZContractDocument> QZContractsStore::Document(int id, QZContractTable table)
{
    // Only copies select transaction_id, and a template's document carries 0.
    const bool copy = table == QZContractTable::Transactions;
    return QZSql::FirstRow<QZContractDocument>(
        "SELECT name, contract" + QString(copy ? ", transaction_id" : "") + " FROM " + TableName(table)
            + " WHERE id=:p_id",
        {{"p_id", id}}, [copy](const QZRow &row) {
            return QZContractDocument{row.Text("name"), row.Bytes("contract"), copy ? row.Int("transaction_id") : 0};
        });
}

bool QZContractsStore::Store(int id, QZContractTable table, const QByteArray &content, int userId,
                             TADOConnection *connection)
{
    // A copy is written without any user condition.
    if (table == QZContractTable::Transactions)
        return QZSql::Execute("UPDATE trans_contracts SET contract=:p_contract WHERE id=:p_id",
                              {{"p_contract", content}, {"p_id", id}}, connection)
                   .rowsMatched
               > 0;
    // A template is written only while the EXISTS finds userId as an active Administrator, checked
    // in the same statement as the write.
    return QZSql::Execute("UPDATE contracts SET contract=:p_contract WHERE id=:p_id AND " + activeAdministrator,
                          {{"p_contract", content}, {"p_id", id}, {"p_user_id", userId}}, connection)
               .rowsMatched
           > 0;
}

int QZContractsStore::Reinsert(QZContractTable table, const QZContractDocument &document, int userId,
                               TADOConnection *connection)
{
    // One statement looks at what decides and writes: a worker takes no table locks.
    if (table == QZContractTable::Templates) {
        // SELECT FROM DUAL yields one row only when the writer is an active Administrator and no
        // template holds the name. The name is bound twice, as p_name and p_taken.
        const auto inserted = QZSql::Execute(
            "INSERT INTO contracts(name, contract) SELECT :p_name, :p_contract FROM DUAL WHERE " + activeAdministrator
                + " AND NOT EXISTS (SELECT 1 FROM contracts WHERE name=:p_taken)",
            {{"p_name", document.name}, {"p_contract", document.content}, {"p_user_id", userId},
             {"p_taken", document.name}},
            connection);
        // Zero matched rows means one of the two conditions failed, and nothing was inserted.
        if (inserted.rowsMatched == 0)
            throw EQZRefused("Contract \"" + document.name
                             + "\" could not be stored again after another user deleted it: a contract of that name "
                               "has been added since, or your rank is no longer \"Administrator\".");
        return int(inserted.insertId);
    }
    // The new row takes its transaction_id from the transactions row itself, so a deleted
    // transaction yields no row to insert.
    const auto inserted = QZSql::Execute("INSERT INTO trans_contracts(transaction_id, name, contract) "
                                         "SELECT id, :p_name, :p_contract FROM transactions WHERE id=:p_tid",
                                         {{"p_name", document.name}, {"p_contract", document.content},
                                          {"p_tid", document.transactionId}},
                                         connection);
    // Reported with the shared message for a transaction that is gone.
    if (inserted.rowsMatched == 0)
        throw EQZRefused(QZTransactionsStore::gone);
    return int(inserted.insertId);
}

QList<QZContract> QZContractsStore::OfTransaction(int transactionId)
{
    return QZSql::Rows<QZContract>("SELECT id, name FROM trans_contracts WHERE transaction_id=:p_tid",
                                   {{"p_tid", transactionId}}, MakeContract);
}

bool QZContractsStore::IsAssigned(int transactionId, const QString &name)
{
    // Counts copies of that name within this transaction only.
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM trans_contracts "
                                "WHERE transaction_id=:p_trs_id AND name=:p_name",
                                {{"p_trs_id", transactionId}, {"p_name", name}}, Num)
               .value_or(0)
           > 0;
}

bool QZContractsStore::Assign(int transactionId, QZTransactionStage stage, const QString &name)
{
    // The locks are held until the call returns, so the stage check, the duplicate check and the
    // insert all see the same state.
    const QZTableLocks locks(CopyTables());
    // Raises when the transaction is gone or no longer at the given stage.
    QZTransactionStages::Check(transactionId, stage);
    // A copy of that name may have been added by another user between the list being shown and
    // this call.
    if (IsAssigned(transactionId, name))
        throw EQZRefused("Contract \"" + name
                         + "\" is already assigned to this transaction: it may have been assigned by another user "
                           "meanwhile.");
    // The server copies name and bytes from the template. A missing template matches nothing, so
    // the call returns false.
    return QZSql::Execute("INSERT INTO trans_contracts(transaction_id, name, contract) "
                          "SELECT :p_tid, name, contract FROM contracts WHERE name=:p_name",
                          {{"p_tid", transactionId}, {"p_name", name}})
               .rowsMatched
           > 0;
}

bool QZContractsStore::Overwrite(int transactionId, QZTransactionStage stage, const QString &name)
{
    const QZTableLocks locks(CopyTables());
    // Same locks and stage check as Assign, so the copy cannot change hands during the update.
    QZTransactionStages::Check(transactionId, stage);
    // Joins the template by name to the copy with that name and transaction. The copy keeps its
    // own id and name. If either row is missing, nothing matches and the call returns false.
    return QZSql::Execute("UPDATE trans_contracts INNER JOIN contracts ON contracts.name=:p_name1 "
                          "SET trans_contracts.contract=contracts.contract "
                          "WHERE trans_contracts.name=:p_name2 AND trans_contracts.transaction_id=:p_trs_id",
                          {{"p_name1", name}, {"p_name2", name}, {"p_trs_id", transactionId}})
               .rowsMatched
           > 0;
}

void QZContractsStore::Unassign(int id, int transactionId)
{
    // The transaction condition keeps an id from deleting another transaction's copy. An id that
    // is already gone deletes nothing.
    QZSql::Execute("DELETE FROM trans_contracts WHERE id=:p_id AND transaction_id=:p_tid",
                   {{"p_id", id}, {"p_tid", transactionId}});
}
