#pragma once

#include "catalogue/QZAssignTreeForm.h"

// "Assign Products to Categories": every category, inactive ones too, each with the products in
// no open transaction of the logged-in agent and of every agent below him. A product dropped on
// a category goes into it; a category dropped on another, or on the top node, goes there with
// its subtree (Administrators only).
class TAssignProductsToCategoriesForm : public QZAssignTreeForm
{
    Q_OBJECT

public:
    explicit TAssignProductsToCategoriesForm(QWidget *parent = nullptr);

    void InitTree() override;
    // The categories below categoryId (0: the top), each filled alike, then its products.
    // Failures raise: the tree's reading tells them.
    void FillCatProdNode(QTreeWidgetItem *node, int categoryId);
    void QZDoDragDrop(int x, int y) override;
    // The rows of a move; false when they were not written (told). A category dropped on
    // itself writes nothing and counts as moved.
    bool MoveCategory(const QZPaths::Parent &category, const QZPaths::Parent &newParent);
    bool MoveProduct(int id, const QZPaths::Parent &category, const QString &name);
};

// Made at start-up; lives until exit.
extern TAssignProductsToCategoriesForm *AssignProductsToCategoriesForm;
