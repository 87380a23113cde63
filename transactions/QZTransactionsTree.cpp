/*
 * Builds an agent's category tree as detached items: a root group, the catalogue's categories
 * below it, and under each category first the agent's opened pairs and then his free products. The
 * opened pairs and the free products are each read once and grouped by category id, and the
 * filler's per-category callback picks out each category's share. Every node of an opened pair is
 * flagged as in a transaction.
 */
#include "transactions/QZTransactionsTree.h"

#include "catalogue/QZCatalogueLoader.h"
#include "foundation/QZTreeViewUnit.h"
#include "transactions/QZTransProductsStore.h"

#include <memory>

QZTransactionsTree::QZTransactionsTree(const QZImageList &images) : filler(images)
{
}

QTreeWidgetItem *QZTransactionsTree::Build(int agentId) const
{
    QZNodeInfo rootInfo;
    rootInfo.tableName = "categories";
    // A failed read takes the root with it.
    std::unique_ptr<QTreeWidgetItem> root(filler.GroupNode("Categories and Products", rootInfo));

    const QZChildren<QZCategoryRow> categories = QZCatalogueLoader({agentId, true, true}).Categories();
    const QZChildren<QZOpenedPair> opened(QZTransProductsStore::OpenedPairs(agentId), &QZOpenedPair::categoryId);
    const QZChildren<QZProductRow> freeProducts(QZTransProductsStore::FreeProducts(agentId), &QZProductRow::categoryId);
    // The callback runs once for each category id, and the list it returns puts pair nodes before
    // free products.
    filler.FillCategories(root.get(), 0, categories, [this, &opened, &freeProducts](int categoryId) {
        QList<QTreeWidgetItem *> nodes;
        for (const QZOpenedPair &pair : opened.Of(categoryId))
            nodes << PairNode(pair);
        for (const QZProductRow &row : freeProducts.Of(categoryId))
            nodes << filler.ProductNode(row);
        return nodes;
    });
    return root.release();
}

// The partner whose row is gone leaves the main product without a child.
QTreeWidgetItem *QZTransactionsTree::PairNode(const QZOpenedPair &pair) const
{
    QTreeWidgetItem *main = InTransaction(filler.ProductNode(pair.main));
    if (pair.second)
        main->addChild(InTransaction(filler.ProductNode(*pair.second)));
    return main;
}

// Returns the same node, so PairNode can wrap ProductNode's result in one expression.
QTreeWidgetItem *QZTransactionsTree::InTransaction(QTreeWidgetItem *node) const
{
    QZNodeInfo info = QZTreeView::Info(node);
    info.inTransaction = 1;
    QZTreeView::SetInfo(node, info);
    return node;
}
