#include "catalogue/QZProductsStore.h"

#include "foundation/QZSqlUnit.h"

QZProductRow QZProductsStore::FromRow(const QZRow &row)
{
    return {row.Int("id"), row.Int("agent_id"), row.Int("category_id"), row.Text("product_name"), row.Int("type"),
            row.Int("public")};
}

QList<QZProductRow> QZProductsStore::OfAgent(int agentId, bool activeOnly, bool openOnly)
{
    return QZSql::Rows<QZProductRow>(
        "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE agent_id=:p_agent_id "
        "AND active>=:p_active AND transaction_executed<=:p_executed ORDER BY type, product_name ASC",
        {{"p_agent_id", agentId}, {"p_active", activeOnly ? 1 : 0}, {"p_executed", openOnly ? 0 : 1}}, FromRow);
}

std::optional<QZProductRow> QZProductsStore::Row(int id)
{
    return QZSql::FirstRow<QZProductRow>(
        "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE id=:p_id", {{"p_id", id}},
        FromRow);
}

void QZProductsStore::Deactivate(int id)
{
    QZSql::Execute("UPDATE products SET active=0 WHERE id=:p_id", {{"p_id", id}});
}
