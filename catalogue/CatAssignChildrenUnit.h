#pragma once

#include "foundation/QZNodeInfoUnit.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class QZImageList;
class QZTreeView;

// Picks the category that takes over the sub-categories and products of a top-level category
// being deleted in CatProdForm (its selected node); the deletion is CatProdForm's. Closing it,
// whichever way, rebuilds CatProdForm's tree.
class TCatAssignChildrenForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCatAssignChildrenForm(QWidget *parent = nullptr);

    void InitTree();
    // The categories below parentId but the one being deleted, whose subtree goes with it.
    // Failures raise: the tree's reading tells them.
    void FillCategoriesNode(QTreeWidgetItem *node, int parentId);
    void DeleteCategory();
    void ClearTree();

    void done(int result) override;

    QZTreeView *TreeView1;
    QLabel *Label1;
    QPushButton *BitBtn1, *BitBtn2;
    QZImageList *TV1ImageList;
    QLabel *Label2;
    // The payload of the category being deleted, as CatProdForm's selected node had it.
    QZNodeInfo categoryInfo;

protected:
    void showEvent(QShowEvent *event) override;
};

// Made at start-up; lives until exit.
extern TCatAssignChildrenForm *CatAssignChildrenForm;
