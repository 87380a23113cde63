#pragma once

#include "catalogue/QZCatalogueLoader.h"
#include "foundation/QZNodeInfoUnit.h"

#include <QIcon>
#include <QList>
#include <QSet>

#include <functional>

class QTreeWidgetItem;
class QZImageList;

// The number of the picture that an agent's node shows, chosen by his rank and state.
using QZAgentPicture = std::function<int(int rank, bool active)>;

// The nodes that follow a row's sub-rows under it (a category's sub-categories, an agent's
// sub-agents), made for the row's id.
using QZLeaves = std::function<QList<QTreeWidgetItem *>(int categoryId)>;

// Makes the nodes of agents, categories and products, with their payloads and pictures, and
// fills a node with the rows below it. A fill never puts an id twice under its node: a row that
// a parent_id loop brings back is left out, and with it the loop.
class QZNodeFiller
{
public:
    // Pictures by the tree images' numbers: 0 group, 1 Administrator, 2 User, 3 and 4 category
    // and selected category, 5 + type product.
    explicit QZNodeFiller(const QZImageList &images);
    // Agents' nodes show the pictures of images that agentPicture chooses.
    QZNodeFiller(const QZImageList &images, const QZAgentPicture &agentPicture);
    // The dialogs' pictures, where an inactive row shows the number after its active one:
    // 0 Administrator, 2 User, 0 category (2 selected), 4 + 2 * type product.
    static QZNodeFiller Marked(const QZImageList &images);

    QTreeWidgetItem *AgentNode(const QZAgentRow &row) const;
    QTreeWidgetItem *CategoryNode(const QZCategoryRow &row) const;
    QTreeWidgetItem *ProductNode(const QZProductRow &row) const;
    // A product node's type in its payload and its picture.
    void SetProductType(QTreeWidgetItem *node, int type) const;
    // An agent's node takes a new rank: its payload and its picture.
    void SetAgentRank(QTreeWidgetItem *node, int rank) const;
    // The product nodes of a row's id, from products grouped by that id. products must outlive
    // the leaves.
    QZLeaves ProductLeaves(const QZChildren<QZProductRow> &products) const;
    // A group node: no row of its own, the payload as given.
    QTreeWidgetItem *GroupNode(const QString &text, const QZNodeInfo &info) const;

    // The agents below parentId, each with his own below him.
    void FillAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents) const;
    // The same, each agent's leaves after his own agents.
    void FillAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents,
                    const QZLeaves &leaves) const;
    // The categories below categoryId, each filled alike, then the products of categoryId.
    void FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                        const QZChildren<QZProductRow> &products) const;
    // The categories below categoryId, each filled alike, then the leaves of categoryId.
    void FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                        const QZLeaves &leaves) const;

private:
    QZNodeFiller() = default;
    QIcon AgentPicture(int rank, int active) const;
    QIcon CategoryPicture(int active) const;
    QIcon ProductPicture(int type, int active) const;

    void AddAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents, const QZLeaves &leaves,
                   QSet<int> &seen) const;
    void AddCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                       const QZLeaves &leaves, QSet<int> &seen) const;

    // By picture number, each with its selected picture.
    QList<QIcon> pictures;
    bool marked = false;
    // The marked categories', active and inactive, with their selected pictures.
    QList<QIcon> categoryPictures;
    // Every picture of the list, for the agents' nodes.
    QList<QIcon> agentPictures;
    QZAgentPicture agentPicture;
};
