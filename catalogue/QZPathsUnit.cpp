#include "catalogue/QZPathsUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZCategoryChanges.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZProductParent.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZSqlUnit.h"
#include "platform/errors/Exception.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

const QString QZPaths::top = "/";

namespace
{
// The tables each change reads and writes; the changes of categories read the user's rank.
const QStringList agentMoveTables{"users", "products"};
const QStringList categoryTables{"categories", "products", "users"};

// The table and the name of a path column.
std::pair<QString, QString> Named(QZPaths::Column column)
{
    switch (column) {
    case QZPaths::Column::Agents: return {"users", "path"};
    case QZPaths::Column::Categories: return {"categories", "path"};
    case QZPaths::Column::ProductAgents: return {"products", "path_agent"};
    case QZPaths::Column::ProductCategories: break;
    }
    return {"products", "path_category"};
}

QString Segment(int id)
{
    return "/" + QString::number(id) + "/";
}

// The path of a category that a row goes into, looked at as QZParents looks at it; the top
// level, which always exists, has top.
QString TakingCategoryPath(const QZPaths::Parent &category, bool activeOnly)
{
    return category.id > 0 ? QZParents::Category(category.id, category.name, activeOnly) : QZPaths::top;
}

// One tree of rows with the products' column that follows it.
struct Hierarchy
{
    QZPaths::Column rows;
    QZPaths::Column products;
    void (*setParent)(int id, int parentId);
};

const Hierarchy agents{QZPaths::Column::Agents, QZPaths::Column::ProductAgents, &QZAgentsStore::SetParent};
const Hierarchy categories{QZPaths::Column::Categories, QZPaths::Column::ProductCategories,
                           &QZCategoriesStore::SetParent};

// The row's subtree and the products in it take the row's path below parentPath, then the row
// takes its parent link. The caller has made sure that parentPath lies outside the subtree
// (QZParents::Outside): under it the row would lose its place in the hierarchy for good.
void MoveRow(const Hierarchy &hierarchy, int id, int parentId, const QString &parentPath)
{
    const QString path = QZPaths::Child(parentPath, id);
    QZPaths::RewriteSubtree(hierarchy.products, id, path);
    QZPaths::RewriteSubtree(hierarchy.rows, id, path);
    hierarchy.setParent(id, parentId);
}

// The insert of a new row and its path under the locks of tables, its own table first. Rows that
// adds which stopped left without their path go first. When a statement fails, the row without a
// path is deleted again while the locks still hold; when its answer was lost, the add runs once
// more and finds the row whole, or deletes it and adds it anew.
template <typename Store>
QZPaths::NewRow AddRow(const QStringList &tables, const std::function<QString()> &parentPath,
                       const std::function<int()> &insert)
{
    QZPaths::NewRow row;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks(tables);
        if (row.id != 0) {
            const auto stored = Store::Row(row.id);
            if (stored && !stored->path.isEmpty()) {
                row.path = stored->path;
                return;
            }
        }
        try {
            Store::DeletePathless();
            const QString path = parentPath();
            row.id = insert();
            row.path = QZPaths::Child(path, row.id);
            Store::SetPath(row.id, row.path);
        } catch (const std::exception &error) {
            if (!QZChange::EndedUnknown(error) && !QZChange::MayStillRun(error))
                QZGuard::RunVoid("QZPaths::AddRow", [&] {
                    locks.Retake();
                    Store::DeletePathless();
                });
            throw;
        }
    });
    return row;
}
}

QString QZPaths::Child(const QString &parentPath, int id)
{
    return parentPath + QString::number(id) + "/";
}

QZPaths::NewRow QZPaths::AddAgent(const Parent &parent, int rank, const QString &password, const QVariantHash &person)
{
    const QString name = person.value("username").toString();
    return AddRow<QZAgentsStore>(
        {"users"},
        [&] {
            const QZAgentRow agent = QZParents::Agent(parent.id, parent.name, true);
            QZParents::TakesRank(agent, rank);
            QZParents::NameFree(QZAgentsStore::NameExists(name, 0), QZParents::UserNameTaken(name));
            return agent.path;
        },
        [&] { return QZAgentsStore::Add(parent.id, rank, password, person); });
}

QZPaths::NewRow QZPaths::AddCategory(const Parent &parent, const QString &name, const QString &details)
{
    return AddRow<QZCategoriesStore>(
        {"categories", "users"},
        [&] {
            QZParents::Administrator();
            const QString path = TakingCategoryPath(parent, true);
            QZParents::NameFree(QZCategoriesStore::NameExists(name, 0), QZParents::CategoryNameTaken(name));
            return path;
        },
        [&] { return QZCategoriesStore::Add(parent.id, name, details); });
}

int QZPaths::AddProduct(const QZProductRow &row, const QString &agentName, const QString &categoryName)
{
    const QZTableLocks locks({"products", "users", "categories"});
    QZParents::NameFree(QZProductsStore::NameExists(row.name, 0), QZParents::ProductNameTaken(row.name));
    const QString agentPath = QZParents::Agent(row.agentId, agentName, true).path;
    return QZProductsStore::Add(row, agentPath, TakingCategoryPath({row.categoryId, categoryName}, true));
}

void QZPaths::RewriteSubtree(Column column, int id, const QString &prefix, int exceptId)
{
    const auto [table, name] = Named(column);
    const QString segment = Segment(id);
    // No index finds a segment: each statement reads a slice of the table.
    QZChange::UpdateInSlices(table,
                             name + "=CONCAT(:p_prefix, SUBSTRING(" + name + ", LOCATE(:p_segment1, " + name
                                 + ") + :p_length))",
                             name + " LIKE CONCAT('%', :p_segment2, '%') AND id<>:p_id",
                             {{"p_prefix", prefix},
                              {"p_segment1", segment},
                              {"p_length", int(segment.size())},
                              {"p_segment2", segment},
                              {"p_id", exceptId}});
}

void QZPaths::MoveAgent(const Parent &agent, const Parent &newParent, bool activeOnly)
{
    if (agent.id == newParent.id)
        return;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks(agentMoveTables);
        const QZAgentRow moved = QZParents::Agent(agent.id, agent.name, false);
        const QZAgentRow parent = QZParents::Agent(newParent.id, newParent.name, activeOnly);
        QZParents::Outside("Agent", agent.id, agent.name, parent.path, newParent.name);
        QZParents::TakesAgent(parent, moved);
        MoveRow(agents, agent.id, newParent.id, parent.path);
    });
}

void QZPaths::MoveCategory(const Parent &category, const Parent &newParent, bool activeOnly)
{
    if (category.id == newParent.id)
        return;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks(categoryTables);
        QZParents::Administrator();
        QZParents::Category(category.id, category.name, false);
        const Parent parent{std::max(newParent.id, 0), newParent.name};
        const QString parentPath = TakingCategoryPath(parent, activeOnly);
        QZParents::Outside("Category", category.id, category.name, parentPath, parent.name);
        MoveRow(categories, category.id, parent.id, parentPath);
    });
}

void QZPaths::DissolveCategory(const Parent &category, const Parent &newParent)
{
    QZChange::RunToEnd([&](bool again) {
        const QZTableLocks locks(categoryTables);
        // Run again, a category that is gone was deleted by the run whose answer was lost.
        if (again && !QZCategoriesStore::Row(category.id))
            return;
        QZCategoryChanges::Removable(category.id, category.name);
        const Parent parent{std::max(newParent.id, 0), newParent.name};
        const QString parentPath = TakingCategoryPath(parent, false);
        QZParents::Outside("Category", category.id, category.name, parentPath, parent.name);
        for (const int child : QZCategoriesStore::Children(category.id))
            MoveRow(categories, child, parent.id, parentPath);
        QZProductsStore::MoveCategoryProducts(category.id, parent.id, parentPath);
        QZCategoriesStore::Delete(category.id);
    });
}

void QZPaths::MoveProduct(int productId, const Parent &category)
{
    using namespace QZProductParent;
    Write(productId, {State::Any, Rights::Agent, true}, {"categories"}, [&](const Product &) {
        QZProductsStore::SetCategory(productId, category.id, TakingCategoryPath(category, true));
    });
}

bool QZPaths::MoveProductToAgent(int productId, const Parent &agent, int userId)
{
    const QZTableLocks locks({"products", "users"});
    const QString path = QZParents::Agent(agent.id, agent.name, false).path;
    return QZProductsStore::SetAgentWithin(productId, agent.id, path, userId) == 1;
}

bool QZPaths::MoveProductWithin(int productId, const Parent &category, int userId)
{
    const QZTableLocks locks({"products", "users", "categories"});
    const QString path = TakingCategoryPath(category, false);
    return QZProductsStore::SetCategoryWithin(productId, category.id, path, userId) == 1;
}
