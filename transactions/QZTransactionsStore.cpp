#include "transactions/QZTransactionsStore.h"

#include "foundation/QZSqlUnit.h"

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
    const QZValues products{{"p_main_id", mainId}, {"p_second_id", secondId}};
    QZSql::Execute("DELETE FROM trans_contracts WHERE transaction_id=:p_id", transaction);
    QZSql::Execute("DELETE FROM trans_owner_details WHERE product_id=:p_main_id OR product_id=:p_second_id", products);
    QZSql::Execute("DELETE FROM trans_product_details WHERE product_id=:p_main_id OR product_id=:p_second_id", products);
    QZSql::Execute("DELETE FROM trans_product_images WHERE product_id=:p_main_id OR product_id=:p_second_id", products);
    QZSql::Execute("DELETE FROM trans_tax WHERE transaction_id=:p_id", transaction);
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
        "SELECT details, open_date FROM transactions WHERE id=:p_id", {{"p_id", id}}, [](const QZRow &row) {
            return QZTransactionText{row.Text("details"), row.Date("open_date")};
        });
}

void QZTransactionsStore::SetDetails(int id, const QString &details)
{
    QZSql::Execute("UPDATE transactions SET details=:p_details WHERE id=:p_id", {{"p_details", details}, {"p_id", id}});
}
