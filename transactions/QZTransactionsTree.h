#pragma once

#include "catalogue/QZNodeFiller.h"
#include "transactions/QZTransProductsStore.h"

class QTreeWidgetItem;
class QZImageList;

// The transactions tree of an agent, read in three statements: the root "Categories and
// Products" with the active categories by name, each followed by its own, then in each
// category the agent's opened transactions (the main product with its partner below it) and
// the free products he sees, both by type and name.
class QZTransactionsTree
{
public:
    explicit QZTransactionsTree(const QZImageList &images);

    // The root with everything below it, not yet in a tree.
    QTreeWidgetItem *Build(int agentId) const;

private:
    QTreeWidgetItem *PairNode(const QZOpenedPair &pair) const;
    QTreeWidgetItem *InTransaction(QTreeWidgetItem *node) const;

    QZNodeFiller filler;
};
