#pragma once

#include "catalogue/QZCatalogueLoader.h"
#include "foundation/QZNodeInfoUnit.h"

#include <QIcon>
#include <QList>
#include <QSet>

#include <functional>

class QTreeWidgetItem;
class QZImageList;

// The number of the picture that an agent's node shows, chosen by his row.
using QZAgentPicture = std::function<int(const QZAgentRow &row)>;

// The nodes that follow a category's sub-categories under it, made for the category's id.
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

    QTreeWidgetItem *AgentNode(const QZAgentRow &row) const;
    QTreeWidgetItem *CategoryNode(const QZCategoryRow &row) const;
    QTreeWidgetItem *ProductNode(const QZProductRow &row) const;
    // A product node's type in its payload and its picture.
    void SetProductType(QTreeWidgetItem *node, int type) const;
    // An agent's node takes a new rank: its payload and its picture.
    void SetAgentRank(QTreeWidgetItem *node, int rank) const;
    // A group node: no row of its own, the payload as given.
    QTreeWidgetItem *GroupNode(const QString &text, const QZNodeInfo &info) const;

    // The agents below parentId, each with his own below him.
    void FillAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents) const;
    // The categories below categoryId, each filled alike, then the products of categoryId.
    void FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                        const QZChildren<QZProductRow> &products) const;
    // The categories below categoryId, each filled alike, then the leaves of categoryId.
    void FillCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                        const QZLeaves &leaves) const;

private:
    void AddAgents(QTreeWidgetItem *node, int parentId, const QZChildren<QZAgentRow> &agents, QSet<int> &seen) const;
    void AddCategories(QTreeWidgetItem *node, int categoryId, const QZChildren<QZCategoryRow> &categories,
                       const QZLeaves &leaves, QSet<int> &seen) const;

    // By picture number, each with its selected picture.
    QList<QIcon> pictures;
    // Every picture of the list, for the agents' nodes.
    QList<QIcon> agentPictures;
    QZAgentPicture agentPicture;
};
