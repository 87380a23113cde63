#include "transactions/QZTransactionsStore.h"

#include "foundation/QZSqlUnit.h"
#include "transactions/QZArchiveStore.h"

namespace
{
// What a transaction keeps beside its row, by :p_id.
const QString deleteContracts = "DELETE FROM trans_contracts WHERE transaction_id=:p_id";
const QString deleteTaxes = "DELETE FROM trans_tax WHERE transaction_id=:p_id";
}

std::optional<int> QZTransactionsStore::IdOfPair(int mainId, int secondId)
{
    return QZSql::FirstRow<int>("SELECT id FROM transactions WHERE main_id=:p_main_id AND second_id=:p_second_id",
                                {{"p_main_id", mainId}, {"p_second_id", secondId}},
                                [](const QZRow &row) { return row.Int("id"); });
}

std::optional<QZTransactionKeys> QZTransactionsStore::Keys(int id)
{
    return QZSql::FirstRow<QZTransactionKeys>(
        "SELECT `active`, `main_id`, `second_id` FROM transactions WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) { return QZTransactionKeys{row.Int("active"), row.Int("main_id"), row.Int("second_id")}; });
}

void QZTransactionsStore::SetActive(int id, bool active)
{
    QZSql::Execute(active ? "UPDATE transactions SET active=1 WHERE id=:p_id"
                          : "UPDATE transactions SET active=0 WHERE id=:p_id",
                   {{"p_id", id}});
}

void QZTransactionsStore::Delete(int id, int mainId, int secondId)
{
    const QZValues transaction{{"p_id", id}};
    QZSql::Execute(deleteContracts, transaction);
    for (const QZArchiveKind kind : QZArchiveStore::kinds)
        QZArchiveStore::DeleteCopies(kind, mainId, secondId);
    QZSql::Execute(deleteTaxes, transaction);
    QZSql::Execute("DELETE FROM transactions WHERE id=:p_id", transaction);
}

int QZTransactionsStore::TaxCount(const QString &name, int transactionId)
{
    return QZSql::FirstRow<int>(
               "SELECT COUNT(*) AS num FROM trans_tax WHERE name=:p_name AND transaction_id=:p_transaction_id",
               {{"p_name", name}, {"p_transaction_id", transactionId}}, [](const QZRow &row) { return row.Int("num"); })
        .value_or(0);
}

std::optional<QZTransactionText> QZTransactionsStore::Text(int id)
{
    return QZSql::FirstRow<QZTransactionText>(
        "SELECT details, open_date, finalize_date FROM transactions WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) {
            return QZTransactionText{row.Text("details"), row.Date("open_date"), row.Date("finalize_date")};
        });
}

std::optional<QString> QZTransactionsStore::ProductName(int id, bool main)
{
    return QZSql::FirstRow<QString>(main ? "SELECT main_prod_name FROM transactions WHERE id=:p_id"
                                         : "SELECT second_prod_name FROM transactions WHERE id=:p_id",
                                    {{"p_id", id}}, [main](const QZRow &row) {
                                        return row.Text(main ? "main_prod_name" : "second_prod_name");
                                    });
}

void QZTransactionsStore::SetDetails(int id, const QString &details)
{
    QZSql::Execute("UPDATE transactions SET details=:p_details WHERE id=:p_id", {{"p_details", details}, {"p_id", id}});
}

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

void QZTransactionsStore::DeleteOpened(int id)
{
    const QZValues transaction{{"p_id", id}};
    // The row goes first: its state is read and changed in one statement.
    if (QZSql::Execute("DELETE FROM transactions WHERE id=:p_id AND executed=0", transaction).rowsMatched == 0)
        return;
    QZSql::Execute(deleteContracts, transaction);
    QZSql::Execute(deleteTaxes, transaction);
}
