#pragma once

#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZStateTreeDialog.h"

#include <QIcon>
#include <QList>

#include <optional>

class QTreeWidgetItem;
class QZImageList;

// Activates, deactivates and deletes the categories and the logged-in agent's own products,
// inactive ones included; products in an open transaction are left out. Rows are written first
// and the tree follows only what was written.
class TCatProdForm : public QZStateTreeDialog
{
    Q_OBJECT

public:
    explicit TCatProdForm(QWidget *parent = nullptr);

    // The dialog's pictures: 0 to 3 active, inactive, active selected and inactive selected
    // category; 4 + 2 x type a product, one more when it is inactive.
    static QList<QIcon> Pictures();
    // Fills node with the categories below parentId, each with the pictures of its state from
    // images (numbered as Pictures), and with the leaves under each.
    static void FillCategories(QTreeWidgetItem *node, int parentId, const QZChildren<QZCategoryRow> &categories,
                               const QZImageList &images, const QZLeaves &leaves);
    // A category node's pictures for its state.
    static void PaintCategory(QTreeWidgetItem *node, bool active, const QZImageList &images);
    // The top node of a tree of categories: no row of its own, active.
    static QTreeWidgetItem *CategoriesRoot(const QString &caption, const QZImageList &images);

    void InitTree();
    // The categories below parentId, each filled alike, then the user's products in parentId.
    // Failures raise: the tree's reading tells them.
    void FillCatProdNode(QTreeWidgetItem *node, int parentId);
    void ActivateNode();
    void DeactivateNode();
    // The row is active; false also when it is gone. None when it could not be read: the user
    // was told.
    std::optional<bool> IsNodeActive(const QString &tableName, int id);
    // The category holds sub-categories or products. None as for IsNodeActive.
    std::optional<bool> HaveChildren(int categoryId);
    // No product of an agent outside the user's subtree lies in the category itself. None when
    // it could not be read: the user was told that his rights could not be checked.
    std::optional<bool> HaveDeleteRights(int categoryId);
    // True when the rows were deleted; a refusal or a failure has shown its message.
    bool DeleteProduct(int productId, const QString &name);
    bool DeleteCategory(int categoryId, const QString &name);
    // Deletes the selected category after handing its children to newParentId.
    void DeleteCategory2(int newParentId);
    void DeleteNode();
    void MoveChildNodes(QTreeWidgetItem *node, QTreeWidgetItem *newParent);
    void SelectAll();
    void ClearTree();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The walk of ActivateNode and DeactivateNode.
    void SetSelectedActive(bool active);
    // The node's pictures for its kind and state.
    void Paint(QTreeWidgetItem *node, bool active) const;
};

// Made at start-up; lives until exit.
extern TCatProdForm *CatProdForm;
