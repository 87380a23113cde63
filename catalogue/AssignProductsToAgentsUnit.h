#pragma once

#include "catalogue/QZAssignTreeForm.h"

// "Assign Products to Agents": the logged-in agent, every agent below him, inactive ones too,
// and each one's products in no open transaction. A product dropped on an agent goes to him;
// an agent dropped on another goes under him with his subtree.
class TAssignProductsToAgentsForm : public QZAssignTreeForm
{
    Q_OBJECT

public:
    explicit TAssignProductsToAgentsForm(QWidget *parent = nullptr);

    void InitTree() override;
    // The agents below parentId (0: the logged-in user), each with his own agents and products.
    // Failures raise, here and in FillWithProducts: the tree's reading tells them.
    void FillSubAgentsNode(QTreeWidgetItem *node, int parentId);
    void FillWithProducts(QTreeWidgetItem *node, int agentId);
    void QZDoDragDrop(int x, int y) override;
    bool AllowMoveAgent(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // The rows of a move; false when they were not written (told).
    bool MoveAgent(const QZPaths::Parent &agent, const QZPaths::Parent &newParent);
    bool MoveProduct(int id, const QZPaths::Parent &agent, const QString &name);
};

// Made at start-up; lives until exit.
extern TAssignProductsToAgentsForm *AssignProductsToAgentsForm;
