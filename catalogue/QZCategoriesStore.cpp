#include "catalogue/QZCategoriesStore.h"

#include "foundation/QZSqlUnit.h"

QList<QZCategoryRow> QZCategoriesStore::All(bool activeOnly)
{
    return QZSql::Rows<QZCategoryRow>(
        "SELECT id, parent_id, path, name FROM categories WHERE active>=:p_active ORDER BY name ASC",
        {{"p_active", activeOnly ? 1 : 0}},
        [](const QZRow &row) { return QZCategoryRow{row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Text("name"), {}}; });
}

std::optional<QZCategoryRow> QZCategoriesStore::Row(int id)
{
    return QZSql::FirstRow<QZCategoryRow>(
        "SELECT id, parent_id, path, name, details FROM categories WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) {
            return QZCategoryRow{row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Text("name"),
                                 row.Text("details")};
        });
}

void QZCategoriesStore::Deactivate(int id)
{
    QZSql::Execute("UPDATE categories SET active=0 WHERE id=:p_id", {{"p_id", id}});
}
