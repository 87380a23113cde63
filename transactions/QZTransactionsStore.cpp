/*
 * Runs the statements on table transactions and on what is kept with a row (its taxes, its
 * contracts and the archived copies of its products), through QZSql with named p_ parameters.
 * Reads give none for a missing row, or a list built from each QZRow. The three finalized lists
 * share FinalizedOfAgent and differ only in their SELECT and in how they fill active and the days.
 * The deletes remove the kept rows first, each statement on its own, and the transactions row
 * last.
 */
#include "transactions/QZTransactionsStore.h"

#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"
#include "transactions/QZArchiveStore.h"

#include <functional>

namespace
{
// What a transaction keeps beside its row, by :p_id. A contract may be large: one per statement.
const QString deleteTaxes = "DELETE FROM trans_tax WHERE transaction_id=:p_id";

// transaction must bind p_id, which the condition names; these are the same values the caller's
// other deletes bind.
void DeleteContracts(const QZValues &transaction)
{
    QZChange::DeleteOneByOne("trans_contracts", "transaction_id=:p_id", transaction);
}

// The agent's rows of a list of finalized transactions: the columns every list reads, then
// what complete takes of the statement's own (active where it selects it, the days).
QList<QZFinalizedTransaction> FinalizedOfAgent(
    const QString &sql, int agentId, const std::function<void(const QZRow &, QZFinalizedTransaction &)> &complete)
{
    // Each SELECT passed in must return these ten columns under these names and use :p_agent_id.
    // complete then sets what differs between the lists: active, openDay and finalizeDay.
    return QZSql::Rows<QZFinalizedTransaction>(sql, {{"p_agent_id", agentId}}, [&complete](const QZRow &row) {
        QZFinalizedTransaction transaction;
        transaction.id = row.Int("id");
        transaction.mainId = row.Int("main_id");
        transaction.secondId = row.Int("second_id");
        transaction.mainCatId = row.Int("main_cat_id");
        transaction.secondCatId = row.Int("second_cat_id");
        transaction.agentId = row.Int("agent_id");
        transaction.type = row.Int("transaction_type");
        transaction.mainName = row.Text("main_prod_name");
        transaction.secondName = row.Text("second_prod_name");
        transaction.agentUsername = row.Text("agent_username");
        complete(row, transaction);
        return transaction;
    });
}

// Formats as yyyy-MM-dd, the way the struct keeps its days. Should row.Date give an invalid date,
// toString yields an empty string.
QString Day(const QZRow &row, const char *field)
{
    return row.Date(field).toString("yyyy-MM-dd");
}
}

// None when no row of transactions joins the two products in this order, with main first.
std::optional<int> QZTransactionsStore::IdOfPair(int mainId, int secondId)
{
    return QZSql::FirstRow<int>("SELECT id FROM transactions WHERE main_id=:p_main_id AND second_id=:p_second_id",
                                {{"p_main_id", mainId}, {"p_second_id", secondId}},
                                [](const QZRow &row) { return row.Int("id"); });
}

std::optional<QZTransactionKeys> QZTransactionsStore::Keys(int id)
{
    // Reads what Check needs: agent_id for Yours, and main_id and second_id for the pair's state.
    return QZSql::FirstRow<QZTransactionKeys>(
        "SELECT `active`, `executed`, `main_id`, `second_id`, `agent_id` FROM transactions WHERE id=:p_id",
        {{"p_id", id}}, [](const QZRow &row) {
            return QZTransactionKeys{row.Int("active"), row.Int("executed"), row.Int("main_id"), row.Int("second_id"),
                                     row.Int("agent_id")};
        });
}

// Check also reports this when the pair's state matches neither stage, unless the pair is
// finalized.
const QString QZTransactionsStore::gone =
    "This transaction no longer exists: it may have been aborted or deleted by another user.";

const QString QZTransactionsStore::notYours =
    "This transaction is no longer yours: it may have been handed over to another agent.";

// One look-up by the primary key for each product; a list of both would be looked for through
// the whole key, for each transaction.
const QString QZTransactionsStore::finalizedWhole =
    "transactions.executed=1 AND NOT EXISTS (SELECT 1 FROM products WHERE products.id=transactions.main_id) AND NOT "
    "EXISTS (SELECT 1 FROM products WHERE products.id=transactions.second_id)";

// Uses two fixed statements instead of a bound flag, so only 0 or 1 is ever written.
void QZTransactionsStore::SetActive(int id, bool active)
{
    QZSql::Execute(active ? "UPDATE transactions SET active=1 WHERE id=:p_id"
                          : "UPDATE transactions SET active=0 WHERE id=:p_id",
                   {{"p_id", id}});
}

// Unlike DeleteOpened, the last DELETE does not test executed. mainId and secondId come from the
// caller, so the archived copies are found by them, not by the row.
void QZTransactionsStore::Delete(int id, int mainId, int secondId)
{
    const QZValues transaction{{"p_id", id}};
    DeleteContracts(transaction);
    for (const QZArchiveKind kind : QZArchiveStore::kinds)
        QZArchiveStore::DeleteCopies(kind, mainId, secondId);
    QZSql::Execute(deleteTaxes, transaction);
    QZSql::Execute("DELETE FROM transactions WHERE id=:p_id", transaction);
}

// COUNT(*) gives a row even when no tax matches, so the answer is normally its count; value_or
// only covers a missing row.
int QZTransactionsStore::TaxCount(const QString &name, int transactionId)
{
    return QZSql::FirstRow<int>(
               "SELECT COUNT(*) AS num FROM trans_tax WHERE name=:p_name AND transaction_id=:p_transaction_id",
               {{"p_name", name}, {"p_transaction_id", transactionId}}, [](const QZRow &row) { return row.Int("num"); })
        .value_or(0);
}

// None when the row is gone; the dates come as QDate.
std::optional<QZTransactionText> QZTransactionsStore::Text(int id)
{
    return QZSql::FirstRow<QZTransactionText>(
        "SELECT details, open_date, finalize_date FROM transactions WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) {
            return QZTransactionText{row.Text("details"), row.Date("open_date"), row.Date("finalize_date")};
        });
}

// main picks the column both in the statement and in the lambda, so the two always name the same
// column.
std::optional<QString> QZTransactionsStore::ProductName(int id, bool main)
{
    return QZSql::FirstRow<QString>(main ? "SELECT main_prod_name FROM transactions WHERE id=:p_id"
                                         : "SELECT second_prod_name FROM transactions WHERE id=:p_id",
                                    {{"p_id", id}}, [main](const QZRow &row) {
                                        return row.Text(main ? "main_prod_name" : "second_prod_name");
                                    });
}

// Makes no check of its own. QZTransactionDetailsText::Save calls it after
// QZTransactionStages::Check, under the same locks.
void QZTransactionsStore::SetDetails(int id, const QString &details)
{
    QZSql::Execute("UPDATE transactions SET details=:p_details WHERE id=:p_id", {{"p_details", details}, {"p_id", id}});
}

// Returns the id the driver reports for the insert, converted to int.
int QZTransactionsStore::Insert(const QZNewTransaction &row)
{
    return int(QZSql::Execute("INSERT INTO transactions(main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                              "main_prod_name, second_prod_name, agent_username, transaction_type) "
                              "VALUES(:p_main_id, :p_main_cat_id, :p_second_id, :p_second_cat_id, :p_agent_id, "
                              ":p_main_prod_name, :p_second_prod_name, :p_agent_username, :p_transaction_type)",
                              {{"p_main_id", row.mainId},
                               {"p_main_cat_id", row.mainCatId},
                               {"p_second_id", row.secondId},
                               {"p_second_cat_id", row.secondCatId},
                               {"p_agent_id", row.agentId},
                               {"p_main_prod_name", row.mainName},
                               {"p_second_prod_name", row.secondName},
                               {"p_agent_username", row.agentUsername},
                               {"p_transaction_type", row.type}})
                   .insertId);
}

QList<QZPairRow> QZTransactionsStore::RowsOfPair(int mainId, int secondId)
{
    return QZSql::Rows<QZPairRow>("SELECT id, executed FROM transactions WHERE main_id=:p_main_id AND "
                                  "second_id=:p_second_id",
                                  {{"p_main_id", mainId}, {"p_second_id", secondId}},
                                  [](const QZRow &row) { return QZPairRow{row.Int("id"), row.Int("executed")}; });
}

QList<int> QZTransactionsStore::OpenedRowsOfPair(int mainId, int secondId)
{
    return QZSql::Rows<int>("SELECT id FROM transactions WHERE main_id=:p_main_id AND second_id=:p_second_id AND "
                            "executed=0 ORDER BY id",
                            {{"p_main_id", mainId}, {"p_second_id", secondId}},
                            [](const QZRow &row) { return row.Int("id"); });
}

// The contracts and taxes are deleted by transaction id alone; only the row's own DELETE also
// requires executed=0.
void QZTransactionsStore::DeleteOpened(int id)
{
    const QZValues transaction{{"p_id", id}};
    DeleteContracts(transaction);
    QZSql::Execute(deleteTaxes, transaction);
    QZSql::Execute("DELETE FROM transactions WHERE id=:p_id AND executed=0", transaction);
}

QList<QZFinalizedTransaction> QZTransactionsStore::ActiveFinalized(int agentId)
{
    // The server formats the day.
    return FinalizedOfAgent(
        "SELECT `id`, `main_id`, `second_id`, `main_cat_id`, `second_cat_id`, `agent_id`, `transaction_type`, "
        "`main_prod_name`, `second_prod_name`, `agent_username`, `details`, `open_date`,  "
        "DATE_FORMAT(`finalize_date`, \"%Y-%m-%d\") AS x_finalize_date FROM `transactions` WHERE active=1 AND "
            + finalizedWhole
            + " AND agent_id=:p_agent_id ORDER BY `transaction_type`, `main_prod_name`, `second_prod_name`, "
              "`agent_username`, `finalize_date` ASC",
        agentId, [](const QZRow &row, QZFinalizedTransaction &transaction) {
            // active is not selected, so the WHERE's active=1 makes it 1 for each row. openDay
            // stays empty in this list, and finalizeDay is already text.
            transaction.active = 1;
            transaction.finalizeDay = row.Text("x_finalize_date");
        });
}

QList<QZFinalizedTransaction> QZTransactionsStore::DeactivatedFinalized(int agentId)
{
    return FinalizedOfAgent(
        "SELECT `id`, `main_id`, `second_id`, `main_cat_id`, `second_cat_id`, `agent_id`, `transaction_type`, "
        "`main_prod_name`, `second_prod_name`, `agent_username`, `details`, `open_date`, `finalize_date` FROM "
        "`transactions` WHERE active=0 AND "
            + finalizedWhole
            + " AND agent_id=:p_agent_id ORDER BY `transaction_type`, `main_prod_name`, `second_prod_name`, "
              "`finalize_date` ASC",
        agentId, [](const QZRow &row, QZFinalizedTransaction &transaction) {
            // active is 0 by the WHERE. Unlike ActiveFinalized, the day is formatted here, and
            // openDay stays empty.
            transaction.active = 0;
            transaction.finalizeDay = Day(row, "finalize_date");
        });
}

QList<QZFinalizedTransaction> QZTransactionsStore::AllFinalized(int agentId)
{
    return FinalizedOfAgent(
        "SELECT transactions.id, transactions.active, transactions.main_id, transactions.second_id, "
        "transactions.main_cat_id, transactions.second_cat_id, transactions.agent_id, transactions.transaction_type, "
        "transactions.executed, transactions.main_prod_name, transactions.second_prod_name, "
        "transactions.agent_username, transactions.details, transactions.open_date, transactions.finalize_date FROM "
        "transactions WHERE "
            + finalizedWhole
            + " AND transactions.agent_id=:p_agent_id ORDER BY "
        "transactions.active, transactions.transaction_type, transactions.executed, transactions.main_prod_name, "
        "transactions.second_prod_name, transactions.agent_username, transactions.open_date, "
        "transactions.finalize_date ASC",
        agentId, [](const QZRow &row, QZFinalizedTransaction &transaction) {
            // Both kinds come together here, so active is read from the row. Sorting by it first
            // puts the deactivated ones (0) first.
            transaction.active = row.Int("active");
            transaction.openDay = Day(row, "open_date");
            transaction.finalizeDay = Day(row, "finalize_date");
        });
}

QList<int> QZTransactionsStore::DeletedOwners()
{
    // DISTINCT gives each missing agent once, however many transactions it still owns. Ids of
    // users still present never appear.
    return QZSql::Rows<int>("SELECT DISTINCT agent_id FROM transactions WHERE agent_id NOT IN(SELECT id FROM users) "
                            "ORDER BY transactions.agent_id ASC",
                            {}, [](const QZRow &row) { return row.Int("agent_id"); });
}
