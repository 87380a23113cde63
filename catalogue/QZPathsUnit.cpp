#include "catalogue/QZPathsUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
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
// The tables each change reads and writes. The delete of a dissolved category looks at its
// children under a name of its own.
const QStringList agentMoveTables{"users", "products"};
const QStringList categoryMoveTables{"categories", "products"};
const QStringList dissolveTables{"categories", "categories AS children", "products"};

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

template <typename Store>
QString StoredPath(const char *kind, int id)
{
    const auto row = Store::Row(id);
    // A row without its path is one an add left behind.
    if (!row || row->path.isEmpty())
        throw Exception(QZChecks::Gone(kind, id));
    return row->path;
}

QString CategoryPath(int categoryId)
{
    return categoryId > 0 ? StoredPath<QZCategoriesStore>("category", categoryId) : QZPaths::top;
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
    const char *kind;
    QZPaths::Column rows;
    QZPaths::Column products;
    void (*setParent)(int id, int parentId);
};

const Hierarchy agents{"agent", QZPaths::Column::Agents, QZPaths::Column::ProductAgents, &QZAgentsStore::SetParent};
const Hierarchy categories{"category", QZPaths::Column::Categories, QZPaths::Column::ProductCategories,
                           &QZCategoriesStore::SetParent};

// The row's subtree and the products in it take the row's path below parentPath, then the row
// takes its parent link. Under its own subtree the row would lose its place in the hierarchy for
// good: refused before anything is written.
void MoveRow(const Hierarchy &hierarchy, int id, int parentId, const QString &parentPath)
{
    if (parentPath.contains(Segment(id)))
        throw Exception(QString("The %1 %2 cannot be moved below itself.").arg(hierarchy.kind).arg(id));
    const QString path = QZPaths::Child(parentPath, id);
    QZPaths::RewriteSubtree(hierarchy.products, id, path);
    QZPaths::RewriteSubtree(hierarchy.rows, id, path);
    hierarchy.setParent(id, parentId);
}

// The insert of a new row and its path under the lock of its table. Rows that adds which stopped
// left without their path go first. When a statement fails, the row without a path is deleted
// again while the locks still hold; when its answer was lost, the add runs once more and finds
// the row whole, or deletes it and adds it anew.
template <typename Store>
QZPaths::NewRow AddRow(const QString &table, const std::function<QString()> &parentPath,
                       const std::function<int()> &insert)
{
    QZPaths::NewRow row;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks({table});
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
        "users",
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
        "categories",
        [&] {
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

void QZPaths::MoveAgent(int id, int newParentId)
{
    if (id == newParentId)
        return;
    QZChange::RunToEnd([=](bool) {
        const QZTableLocks locks(agentMoveTables);
        StoredPath<QZAgentsStore>("agent", id);
        MoveRow(agents, id, newParentId, StoredPath<QZAgentsStore>("agent", newParentId));
    });
}

void QZPaths::MoveCategory(int id, int newParentId)
{
    if (id == newParentId)
        return;
    QZChange::RunToEnd([=](bool) {
        const QZTableLocks locks(categoryMoveTables);
        StoredPath<QZCategoriesStore>("category", id);
        const int parentId = std::max(newParentId, 0);
        MoveRow(categories, id, parentId, CategoryPath(parentId));
    });
}

void QZPaths::DissolveCategory(int id, int newParentId)
{
    QZChange::RunToEnd([&](bool again) {
        const QZTableLocks locks(dissolveTables);
        // Run again, a category that is gone was deleted by the run whose answer was lost.
        if (again && !QZCategoriesStore::Row(id))
            return;
        StoredPath<QZCategoriesStore>("category", id);
        const int parentId = std::max(newParentId, 0);
        const QString parentPath = CategoryPath(parentId);
        if (id == parentId || parentPath.contains(Segment(id)))
            throw Exception(QString("The category %1 cannot hand its children to itself.").arg(id));
        for (const int child : QZCategoriesStore::Children(id))
            MoveRow(categories, child, parentId, parentPath);
        QZProductsStore::MoveCategoryProducts(id, parentId, parentPath);
        QZCategoriesStore::Delete(id);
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
