/*
 * Builds tree nodes for agent, category and product rows, each with a QZNodeInfo payload and an
 * icon from an image list, and fills a parent node with a whole subtree of them. Each fill method
 * starts a set of seen ids with its start id and passes it down the recursive AddAgents or
 * AddCategories, so an id appears at most once per fill. Pictures follow one of two numberings:
 * the plain one set up by the constructors, or the one set up by Marked, where an inactive row's
 * picture sits one past its active one.
 */
#include "catalogue/QZNodeFiller.h"

#include "foundation/QZImageListUnit.h"
#include "foundation/QZTreeViewUnit.h"

namespace
{
// The payload of a node that stands for a row. The table's name is a literal of the program's
// own, shared by every node instead of a copy made for each of the hundred thousand.
QZNodeInfo RowInfo(const QString &table, int id, int active, int parentId = 0, const QString &path = QString())
{
    QZNodeInfo info;
    info.isItem = 1;
    info.active = active > 0 ? 1 : 0;
    info.tableName = table;
    info.id = id;
    info.parentId = parentId;
    info.path = path;
    return info;
}

// Numbers into pictures for the plain filler; Count bounds the loop that loads them, so pictures
// holds indices 0 to 8 and Product + type reaches at most type 3.
enum Picture { Group = 0, Administrator = 1, User = 2, Category = 3, SelectedCategory = 4, Product = 5, Count = 9 };

// MarkedCategory and MarkedSelectedCategory are used only to build categoryPictures, as a
// category's normal and selected image.
enum MarkedPicture { MarkedAdministrator = 0, MarkedUser = 2, MarkedCategory = 0, MarkedSelectedCategory = 2,
                     MarkedProduct = 4, MarkedCount = 12 };

// The offset from an active row's marked picture to its inactive one: 1 when active is 0 or
// negative, else 0.
int Inactive(int active)
{
    return active > 0 ? 0 : 1;
}
}

// Agents' pictures by rank alone: rank 0 takes Administrator (1), any other rank takes User (2),
// and the active flag is ignored.
QZNodeFiller::QZNodeFiller(const QZImageList &images)
    : QZNodeFiller(images, [](int rank, bool) { return rank == 0 ? Administrator : User; })
{
}

QZNodeFiller::QZNodeFiller(const QZImageList &images, const QZAgentPicture &agentPicture_)
    : agentPicture(agentPicture_)
{
    // Each plain picture is loaded with its selected form; only Category differs, taking
    // SelectedCategory (4) as its selected image.
    for (int picture = 0; picture < Count; ++picture)
        pictures << images.Icon(picture, picture == Category ? SelectedCategory : picture);
    // Every image of the list is kept for agents, so a custom agentPicture may return any number;
    // one outside the list gives an empty QIcon through QList::value.
    for (int picture = 0; picture < images.Count(); ++picture)
        agentPictures << images.Icon(picture, picture);
}

QZNodeFiller QZNodeFiller::Marked(const QZImageList &images)
{
    QZNodeFiller filler;
    filler.marked = true;
    for (int picture = 0; picture < MarkedCount; ++picture)
        filler.pictures << images.Icon(picture);
    // Marked agents index the same twelve images, so MarkedAdministrator + Inactive gives 0 or 1
    // and MarkedUser + Inactive gives 2 or 3.
    filler.agentPictures = filler.pictures;
    filler.agentPicture = [](int rank, bool active) {
        return (rank == 0 ? MarkedAdministrator : MarkedUser) + Inactive(active);
    };
    // Index 0 holds the active category (image 0, selected 2) and index 1 the inactive one (image
    // 1, selected 3).
    for (int inactive : {0, 1})
        filler.categoryPictures << images.Icon(MarkedCategory + inactive, MarkedSelectedCategory + inactive);
    return filler;
}

QIcon QZNodeFiller::AgentPicture(int rank, int active) const
{
    return agentPictures.value(agentPicture(rank, active > 0));
}

QIcon QZNodeFiller::CategoryPicture(int active) const
{
    // A plain filler shows the same category picture whatever active holds.
    return marked ? categoryPictures.value(Inactive(active)) : pictures.value(Category);
}

QIcon QZNodeFiller::ProductPicture(int type, int active) const
{
    // Marked example: type 1, inactive, gives 4 + 2 + 1 = 7; a plain filler gives 5 + 1 = 6 for
    // type 1 whatever active holds.
    return marked ? pictures.value(MarkedProduct + 2 * type + Inactive(active)) : pictures.value(Product + type);
}

QTreeWidgetItem *QZNodeFiller::AgentNode(const QZAgentRow &row) const
{
    QZNodeInfo info = RowInfo(QStringLiteral("users"), row.id, row.active, row.parentId, row.path);
    info.rank = row.rank;
    return QZTreeView::NewNode(row.username, info, AgentPicture(row.rank, row.active));
}

void QZNodeFiller::SetAgentRank(QTreeWidgetItem *node, int rank) const
{
    QZNodeInfo info = QZTreeView::Info(node);
    info.rank = rank;
    QZTreeView::SetInfo(node, info);
    // The new picture is chosen as for an active agent (active passed as 1), whatever the
    // payload's active holds.
    node->setIcon(0, AgentPicture(rank, 1));
}

QTreeWidgetItem *QZNodeFiller::CategoryNode(const QZCategoryRow &row) const
{
    return QZTreeView::NewNode(row.name,
                               RowInfo(QStringLiteral("categories"), row.id, row.active, row.parentId, row.path),
                               CategoryPicture(row.active));
}

QTreeWidgetItem *QZNodeFiller::ProductNode(const QZProductRow &row) const
{
    QZNodeInfo info = RowInfo(QStringLiteral("products"), row.id, row.active);
    info.agentId = row.agentId;
    info.categoryId = row.categoryId;
    info.productType = row.type;
    info.isPublic = row.isPublic;
    return QZTreeView::NewNode(row.name, info, ProductPicture(row.type, row.active));
}

void QZNodeFiller::SetProductType(QTreeWidgetItem *node, int type) const
{
    QZNodeInfo info = QZTreeView::Info(node);
    info.productType = type;
    QZTreeView::SetInfo(node, info);
    node->setIcon(0, ProductPicture(type, 1));
}

QTreeWidgetItem *QZNodeFiller::GroupNode(const QString &text, const QZNodeInfo &info) const
{
    // A group whose payload names the categories table shows an active category's picture; any
    // other group shows the Group picture (0).
    return QZTreeView::NewNode(text, info, info.IsTable("categories") ? CategoryPicture(1) : pictures.value(Group));
}

void QZNodeFiller::FillAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents) const
{
    FillAgents(node, parentId, agents, [](int) { return QList<QTreeWidgetItem *>(); });
}

void QZNodeFiller::FillAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents,
                              const QZLeaves &leaves) const
{
    // Starting seen with parentId keeps a row that leads back to the start id from being added
    // below the start again.
    QSet<int> seen{parentId};
    AddAgents(node, parentId, agents, leaves, seen);
}

void QZNodeFiller::FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                                  const QZChildren<QZProductRow> &products) const
{
    FillCategories(node, categoryId, categories, ProductLeaves(products));
}

QZLeaves QZNodeFiller::ProductLeaves(const QZChildren<QZProductRow> &products) const
{
    // The lambda holds this and products by reference, so both the filler and products must
    // outlive it; each call makes new product nodes.
    return [this, &products](int id) {
        QList<QTreeWidgetItem *> nodes;
        for (const QZProductRow &row : products.Of(id))
            nodes << ProductNode(row);
        return nodes;
    };
}

void QZNodeFiller::FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                                  const QZLeaves &leaves) const
{
    QSet<int> seen{categoryId};
    AddCategories(node, categoryId, categories, leaves, seen);
}

// Children are made and filled before they join their parent, in one insertion per level.
void QZNodeFiller::AddAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents,
                             const QZLeaves &leaves, QSet<int> &seen) const
{
    QList<QTreeWidgetItem *> children;
    for (const QZAgentRow &row : agents.Of(parentId)) {
        // An id met before in this fill is skipped together with its whole subtree, which ends a
        // parent_id loop.
        if (seen.contains(row.id))
            continue;
        seen.insert(row.id);
        QTreeWidgetItem *child = AgentNode(row);
        AddAgents(child, row.id, agents, leaves, seen);
        // An agent's leaves follow his sub-agents; the start node itself gets no leaves here.
        child->addChildren(leaves(row.id));
        children << child;
    }
    node->addChildren(children);
}

void QZNodeFiller::AddCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                                 const QZLeaves &leaves, QSet<int> &seen) const
{
    QList<QTreeWidgetItem *> children;
    for (const QZCategoryRow &row : categories.Of(categoryId)) {
        if (seen.contains(row.id))
            continue;
        seen.insert(row.id);
        QTreeWidgetItem *child = CategoryNode(row);
        AddCategories(child, row.id, categories, leaves, seen);
        children << child;
    }
    // Unlike agents, a category's leaves are those of categoryId itself, added after its
    // sub-categories in the same insertion, so the start node also gets its own products.
    children << leaves(categoryId);
    node->addChildren(children);
}
