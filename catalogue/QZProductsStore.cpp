/*
 * Runs the statements on table products: the tree loads, single-row reads, name lookups, inserts,
 * guarded updates, moves, hand-overs, deletion and renames. Most are single statements that the
 * caller locks and checks. SetActiveAsAgent, DeleteRetired and Rename go through QZProductParent,
 * so the product's state and the user's rights are read under the same locks as their writes.
 * Guarded updates return the rows matched, and 0 tells the caller the row changed under it.
 * DeleteRetired and Rename run inside QZChange::RunToEnd.
 */
#include "catalogue/QZProductsStore.h"

#include "catalogue/QZProductParent.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"

#include <QStringList>

QZProductRow QZProductsStore::FromRow(const QZRow &row)
{
    // The active column is not read here, so the row keeps its default of 1 unless a tree load
    // sets it.
    return {row.Int("id"), row.Int("agent_id"), row.Int("category_id"), row.Text("product_name"), row.Int("type"),
            row.Int("public")};
}

namespace
{
// The trees' products, with their active flag; whose products is the statement's own condition.
QList<QZProductRow> TreeProducts(const QString &whose, int id, bool activeOnly, bool openOnly)
{
    // The whose clause is pasted into the statement and must use :p_id. With activeOnly true and
    // openOnly false, the filter is active>=1 AND transaction_executed<=1, so every open or paired
    // state passes and only inactive rows drop.
    return QZSql::Rows<QZProductRow>(
        "SELECT id, agent_id, category_id, product_name, type, public, active FROM products WHERE " + whose
            + " AND active>=:p_active AND transaction_executed<=:p_executed ORDER BY type, product_name ASC",
        {{"p_id", id}, {"p_active", activeOnly ? 1 : 0}, {"p_executed", openOnly ? 0 : 1}}, [](const QZRow &row) {
            QZProductRow product = QZProductsStore::FromRow(row);
            product.active = row.Int("active");
            return product;
        });
}

// A move of a product by one of the user's trees, which may be stale.
int MoveWithin(const QString &set, int id, int targetId, const QString &path, int userId)
{
    // The set clause must use :p_path and :p_target_id. The agent stored now must have a path
    // holding /userId/, and a paired product matches no row. The result is 0 when the tree was
    // stale.
    return QZSql::Execute("UPDATE products SET " + set
                              + " WHERE id=:p_id AND transaction_executed=0 AND agent_id IN "
                                "(SELECT id FROM users WHERE path LIKE CONCAT('%/', :p_user_id, '/%'))",
                          {{"p_path", path}, {"p_target_id", targetId}, {"p_id", id}, {"p_user_id", userId}})
        .rowsMatched;
}
}

QList<QZProductRow> QZProductsStore::OfAgent(int agentId, bool activeOnly, bool openOnly)
{
    return TreeProducts("agent_id=:p_id", agentId, activeOnly, openOnly);
}

QList<QZProductRow> QZProductsStore::OfSubtree(int userId, bool activeOnly, bool openOnly)
{
    // The slashes around the id keep user 5 from matching a path holding 15 or 51.
    return TreeProducts("path_agent LIKE CONCAT('%/', :p_id, '/%')", userId, activeOnly, openOnly);
}

std::optional<QZProductRow> QZProductsStore::Row(int id)
{
    return QZSql::FirstRow<QZProductRow>(
        "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE id=:p_id", {{"p_id", id}},
        FromRow);
}

bool QZProductsStore::NameExists(const QString &name, int excludeId)
{
    const auto count = QZSql::FirstRow<int>(
        "SELECT COUNT(*) AS num FROM products WHERE product_name=:p_productname AND id<>:p_id",
        {{"p_productname", name}, {"p_id", excludeId}}, [](const QZRow &row) { return row.Int("num"); });
    // With no row, the count falls back to 0, which means no such name.
    return count.value_or(0) > 0;
}

int QZProductsStore::Add(const QZProductRow &row, const QString &pathAgent, const QString &pathCategory)
{
    // Every new product starts in no transaction (0, 0) and active (1).
    return static_cast<int>(
        QZSql::Execute("INSERT INTO products(agent_id, category_id, path_agent, path_category, type, product_name, "
                       "transaction_type, transaction_executed, active, public) VALUES(:p_agent_id, :p_category_id, "
                       ":p_path_agent, :p_path_category, :p_type, :p_productname, 0, 0, 1, :p_public)",
                       {{"p_agent_id", row.agentId},
                        {"p_category_id", row.categoryId},
                        {"p_path_agent", pathAgent},
                        {"p_path_category", pathCategory},
                        {"p_type", row.type},
                        {"p_productname", row.name},
                        {"p_public", row.isPublic}})
            .insertId);
}

int QZProductsStore::Update(const QZProductRow &row)
{
    // agent_id in the condition makes a product handed over meanwhile match no row. The statement
    // never changes the agent.
    return QZSql::Execute("UPDATE products SET type=:p_type, public=:p_public, product_name=:p_productname "
                          "WHERE id=:p_id AND agent_id=:p_agent_id",
                          {{"p_type", row.type},
                           {"p_public", row.isPublic},
                           {"p_productname", row.name},
                           {"p_id", row.id},
                           {"p_agent_id", row.agentId}})
        .rowsMatched;
}

int QZProductsStore::SetActive(int id, int agentId, bool active)
{
    // A product that already has that flag still counts as matched, so the result tells only
    // whether the row is still agentId's.
    return QZSql::Execute("UPDATE products SET active=:p_active WHERE id=:p_id AND agent_id=:p_agent_id",
                          {{"p_active", active ? 1 : 0}, {"p_id", id}, {"p_agent_id", agentId}})
        .rowsMatched;
}

void QZProductsStore::SetActiveAsAgent(int id, bool active)
{
    // An open pair keeps its products active: the trees hide them, so only a stale one offers it.
    using namespace QZProductParent;
    // outOfPair is !active, so only a deactivation needs the product out of any pair. No table is
    // written beyond the checked ones, and Check has already confirmed the logged-in user as
    // agent.
    Write(id, {State::Any, Rights::Agent, !active}, {},
          [&](const Product &) { SetActive(id, mainConfig->currentUserId, active); });
}

std::optional<bool> QZProductsStore::IsActive(int id)
{
    return QZSql::FirstRow<bool>("SELECT active FROM products WHERE id=:p_id", {{"p_id", id}},
                                 [](const QZRow &row) { return row.Int("active") > 0; });
}

int QZProductsStore::CountInCategory(int categoryId)
{
    return QZSql::Count("SELECT COUNT(*) AS num FROM products WHERE category_id=:p_category_id",
                        {{"p_category_id", categoryId}});
}

int QZProductsStore::CountOutsiders(int categoryId, int userId)
{
    // NOT LIKE counts the products whose agent path does not hold /userId/.
    return QZSql::Count("SELECT COUNT(*) AS num FROM products WHERE category_id=:p_category_id AND path_agent NOT "
                        "LIKE CONCAT('%/', :p_user_id, '/%')",
                        {{"p_category_id", categoryId}, {"p_user_id", userId}});
}

void QZProductsStore::MoveCategoryProducts(int oldCategoryId, int newCategoryId, const QString &pathCategory)
{
    // No index leads with the category: each statement reads a slice of the products.
    QZChange::UpdateInSlices("products", "category_id=:p_category_id1, path_category=:p_path_category",
                             "category_id=:p_category_id2",
                             {{"p_category_id1", newCategoryId},
                              {"p_path_category", pathCategory},
                              {"p_category_id2", oldCategoryId}});
}

// Nothing is deleted from a product that is reactivated, given to another agent or opened in a
// transaction: the locks keep other clients out between the look and the deletes. Its pictures
// go one per statement, so that no statement grows with their bytes.
void QZProductsStore::DeleteRetired(int id)
{
    static const QStringList details{"product_details", "owner_details"};
    QZChange::RunToEnd([&](bool again) {
        using namespace QZProductParent;
        // The locks cover the checked tables and every table the deletes touch.
        const QZTableLocks locks(Tables(QStringList{"product_images"} + details));
        // Run again, a product that is gone was deleted by the run whose answer was lost.
        if (again && !Row(id))
            return;
        // Each run checks again under its own locks. The product must be the user's, inactive and
        // out of any pair.
        Check(id, {State::Inactive, Rights::Agent, true});
        const QZValues ofProduct{{"p_product_id", id}};
        QZChange::DeleteOneByOne("product_images", "product_id=:p_product_id", ofProduct);
        for (const QString &table : details)
            QZSql::Execute("DELETE FROM " + table + " WHERE product_id=:p_product_id", ofProduct);
        // The product's row goes last, so a run that stops leaves the row for the next Check to
        // find.
        QZSql::Execute("DELETE FROM products WHERE id=:p_id", {{"p_id", id}});
    });
}

void QZProductsStore::SetCategory(int id, int categoryId, const QString &pathCategory)
{
    // No agent or pair condition guards this move.
    QZSql::Execute("UPDATE products SET path_category=:p_path_category, category_id=:p_category_id WHERE id=:p_id",
                   {{"p_path_category", pathCategory}, {"p_category_id", categoryId}, {"p_id", id}});
}

int QZProductsStore::SetAgentWithin(int id, int agentId, const QString &pathAgent, int userId)
{
    return MoveWithin("path_agent=:p_path, agent_id=:p_target_id", id, agentId, pathAgent, userId);
}

int QZProductsStore::SetCategoryWithin(int id, int categoryId, const QString &pathCategory, int userId)
{
    return MoveWithin("path_category=:p_path, category_id=:p_target_id", id, categoryId, pathCategory, userId);
}

void QZProductsStore::HandOver(int fromId, int toId)
{
    // Every product whose agent_id is fromId gets toId, in slices.
    QZChange::UpdateInSlices("products", "agent_id=:p_agent_id1", "agent_id=:p_agent_id2",
                             {{"p_agent_id1", toId}, {"p_agent_id2", fromId}});
}

void QZProductsStore::Rename(int id, const QString &name)
{
    QZChange::RunToEnd([&](bool) {
        // Its copies go with it only while no finalized transaction keeps them (Check refuses
        // then), on the side the transactions name it as stored now: a window read before the
        // product was paired does not know that side.
        using namespace QZProductParent;
        // transactions is among the checked tables, so the renames of the copies below are under
        // the same locks.
        const QZTableLocks locks(Tables({}));
        Check(id, {State::Active, Rights::AgentOrPublic});
        // The name is tested only after Check, under the products lock, so no other client can
        // take it between the test and the update.
        NameFree(name, id);
        QZSql::Execute("UPDATE products SET product_name=:p_name WHERE id=:p_id", {{"p_name", name}, {"p_id", id}});
        // Both sides are renamed, because the product may stand on either one.
        for (const bool main : {true, false})
            RenameInTransactions(id, main, name);
    });
}

void QZProductsStore::RenameInTransactions(int id, bool main, const QString &name)
{
    // Every transaction naming the product on that side gets the name, not only the first.
    QZSql::Execute(main ? "UPDATE transactions SET main_prod_name=:p_name WHERE main_id=:p_id"
                        : "UPDATE transactions SET second_prod_name=:p_name WHERE second_id=:p_id",
                   {{"p_name", name}, {"p_id", id}});
}

std::optional<QString> QZProductsStore::NameInTransactions(int id, bool main)
{
    // Only the first matching row is read.
    return QZSql::FirstRow<QString>(
        main ? "SELECT main_prod_name AS product_name FROM transactions WHERE main_id=:p_id"
             : "SELECT second_prod_name AS product_name FROM transactions WHERE second_id=:p_id",
        {{"p_id", id}}, [](const QZRow &row) { return row.Text("product_name"); });
}
