#include "catalogue/QZPathsUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZProductsStore.h"
#include "platform/errors/Exception.h"

const QString QZPaths::top = "/";

namespace
{
template <typename Store>
QString StoredPath(const char *kind, int id)
{
    const auto row = Store::Row(id);
    // An empty path would match every row of the rewrite.
    if (!row || row->path.isEmpty())
        throw Exception(QZChecks::Gone(kind, id));
    return row->path;
}

QString CategoryPath(int categoryId)
{
    return categoryId > 0 ? StoredPath<QZCategoriesStore>("category", categoryId) : QZPaths::top;
}

template <typename Store, typename ParentPath>
QString SetNewPath(int id, ParentPath parentPath)
{
    try {
        const QString path = QZPaths::Child(parentPath(), id);
        Store::SetPath(id, path);
        return path;
    } catch (const std::exception &) {
        Store::Delete(id);
        throw;
    }
}

template <typename Store>
void Move(const char *kind, int id, int newParentId, const QString &parentPath,
          void (*rewrite)(const QString &, const QString &))
{
    const QString oldPath = StoredPath<Store>(kind, id);
    // Under its own subtree the row would lose its place in the hierarchy for good.
    if (parentPath.contains("/" + QString::number(id) + "/"))
        throw Exception(QString("The %1 %2 cannot be moved below itself.").arg(kind).arg(id));
    rewrite(oldPath, QZPaths::Child(parentPath, id));
    Store::SetParent(id, newParentId);
}
}

QString QZPaths::Child(const QString &parentPath, int id)
{
    return parentPath + QString::number(id) + "/";
}

QString QZPaths::SetNewAgentPath(int id, int parentId)
{
    return SetNewPath<QZAgentsStore>(id, [parentId] { return StoredPath<QZAgentsStore>("agent", parentId); });
}

QString QZPaths::SetNewCategoryPath(int id, int parentId)
{
    return SetNewPath<QZCategoriesStore>(id, [parentId] { return CategoryPath(parentId); });
}

void QZPaths::RewriteAgents(const QString &oldPath, const QString &newPath)
{
    QZProductsStore::RewriteAgentPaths(oldPath, newPath);
    QZAgentsStore::RewritePaths(oldPath, newPath);
}

void QZPaths::RewriteCategories(const QString &oldPath, const QString &newPath)
{
    QZProductsStore::RewriteCategoryPaths(oldPath, newPath);
    QZCategoriesStore::RewritePaths(oldPath, newPath);
}

void QZPaths::MoveAgent(int id, int newParentId)
{
    if (id == newParentId)
        return;
    Move<QZAgentsStore>("agent", id, newParentId, StoredPath<QZAgentsStore>("agent", newParentId), RewriteAgents);
}

void QZPaths::MoveCategory(int id, int newParentId)
{
    if (id == newParentId)
        return;
    const int parentId = newParentId > 0 ? newParentId : 0;
    Move<QZCategoriesStore>("category", id, parentId, CategoryPath(parentId), RewriteCategories);
}

void QZPaths::DissolveCategory(int id, int newParentId)
{
    const QString oldPath = StoredPath<QZCategoriesStore>("category", id);
    const QString parentPath = CategoryPath(newParentId);
    if (id == newParentId || parentPath.contains("/" + QString::number(id) + "/"))
        throw Exception(QString("The category %1 cannot hand its children to itself.").arg(id));
    QZProductsStore::RewriteCategoryPaths(oldPath, parentPath);
    QZCategoriesStore::RewritePaths(oldPath, parentPath, false);
    QZProductsStore::MoveCategoryProducts(id, newParentId);
    QZCategoriesStore::MoveChildren(id, newParentId);
    QZCategoriesStore::Delete(id);
}

void QZPaths::MoveProduct(int productId, int categoryId)
{
    if (QZProductsStore::SetCategory(productId, categoryId, CategoryPath(categoryId)) == 0)
        throw Exception(QZChecks::Gone("product", productId));
}

bool QZPaths::MoveProductToAgent(int productId, int agentId, int userId)
{
    return QZProductsStore::SetAgentWithin(productId, agentId, StoredPath<QZAgentsStore>("agent", agentId), userId) == 1;
}

bool QZPaths::MoveProductWithin(int productId, int categoryId, int userId)
{
    return QZProductsStore::SetCategoryWithin(productId, categoryId, CategoryPath(categoryId), userId) == 1;
}
