/*
 * Runs the statements of table categories, each a single parametrised query through QZSql. A row
 * with an empty path marks an add that stopped: Add inserts with path '' and the caller must
 * follow with SetPath. All and NameExists skip such rows, Row and the child queries do not, and
 * DeletePathless removes them. Parent links (parent_id) and paths are written separately by
 * SetParent and SetPath.
 */
#include "catalogue/QZCategoriesStore.h"

#include "foundation/QZSqlUnit.h"

QList<QZCategoryRow> QZCategoriesStore::All(bool activeOnly)
{
    // active>=:p_active filters by a number: activeOnly binds 1 so only rows with active 1 or more
    // come back; false binds 0 so every row with active 0 or above comes back. Details are not
    // read here and stay empty.
    return QZSql::Rows<QZCategoryRow>(
        "SELECT id, parent_id, path, name, active FROM categories WHERE active>=:p_active AND path<>'' "
        "ORDER BY name ASC",
        {{"p_active", activeOnly ? 1 : 0}}, [](const QZRow &row) {
            return QZCategoryRow{row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Text("name"), {},
                                 row.Int("active")};
        });
}

// Unlike All, no path filter: a row left pathless by a stopped add is still found by its id.
std::optional<QZCategoryRow> QZCategoriesStore::Row(int id)
{
    return QZSql::FirstRow<QZCategoryRow>(
        "SELECT id, parent_id, path, name, details, active FROM categories WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) {
            return QZCategoryRow{row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Text("name"),
                                 row.Text("details"), row.Int("active")};
        });
}

void QZCategoriesStore::SetActive(int id, bool active)
{
    QZSql::Execute("UPDATE categories SET active=:p_active WHERE id=:p_id",
                   {{"p_active", active ? 1 : 0}, {"p_id", id}});
}

// Any active value above 0 reads as true. An id with no row gives an empty optional rather than
// false.
std::optional<bool> QZCategoriesStore::IsActive(int id)
{
    return QZSql::FirstRow<bool>("SELECT active FROM categories WHERE id=:p_id", {{"p_id", id}},
                                 [](const QZRow &row) { return row.Int("active") > 0; });
}

// Counts every child whatever its active flag or path. When no count row comes back the answer is
// 0.
int QZCategoriesStore::ChildCount(int id)
{
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM categories WHERE parent_id=:p_parent_id",
                                {{"p_parent_id", id}}, [](const QZRow &row) { return row.Int("num"); })
        .value_or(0);
}

QList<int> QZCategoriesStore::Children(int id)
{
    return QZSql::Rows<int>("SELECT id FROM categories WHERE parent_id=:p_parent_id ORDER BY id", {{"p_parent_id", id}},
                            [](const QZRow &row) { return row.Int("id"); });
}

// The exceptId row is left out, so an update that keeps its own name is not a clash: renaming id 4
// to its own name counts only other rows.
bool QZCategoriesStore::NameExists(const QString &name, int exceptId)
{
    const auto count = QZSql::FirstRow<int>(
        "SELECT COUNT(*) AS num FROM categories WHERE name=:p_catname AND id<>:p_id AND path<>''",
        {{"p_catname", name}, {"p_id", exceptId}}, [](const QZRow &row) { return row.Int("num"); });
    return count.value_or(0) > 0;
}

// The row is created active with an empty path, so until SetPath runs it is invisible to All and
// NameExists. insertId is narrowed to int.
int QZCategoriesStore::Add(int parentId, const QString &name, const QString &details)
{
    return int(QZSql::Execute("INSERT INTO categories(parent_id, name, details, active, path) "
                              "VALUES (:p_parent_id, :p_categoryname, :p_details, 1, '')",
                              {{"p_parent_id", parentId}, {"p_categoryname", name}, {"p_details", details}})
                   .insertId);
}

void QZCategoriesStore::SetPath(int id, const QString &path)
{
    QZSql::Execute("UPDATE categories SET path=:p_path WHERE id=:p_id", {{"p_path", path}, {"p_id", id}});
}

void QZCategoriesStore::DeletePathless()
{
    QZSql::Execute("DELETE FROM categories WHERE path=''", {});
}

// Only parent_id changes; the path column is not touched by this statement.
void QZCategoriesStore::SetParent(int id, int parentId)
{
    QZSql::Execute("UPDATE categories SET parent_id=:p_parent_id WHERE id=:p_id",
                   {{"p_parent_id", parentId}, {"p_id", id}});
}

// Deletes the row without looking at children or products. QZCategoryChanges::Delete makes those
// checks under its locks first.
void QZCategoriesStore::Delete(int id)
{
    QZSql::Execute("DELETE FROM categories WHERE id=:p_id", {{"p_id", id}});
}

// Leaves active, parent_id and path as they are.
void QZCategoriesStore::Update(int id, const QString &name, const QString &details)
{
    QZSql::Execute("UPDATE categories SET name=:p_categoryname, details=:p_details WHERE id=:p_id",
                   {{"p_categoryname", name}, {"p_details", details}, {"p_id", id}});
}
