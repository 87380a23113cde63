#pragma once

#include "catalogue/QZPathsUnit.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QIcon;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class QZImageList;
class QZTreeView;

// The frame of the dialogs that move products, agents and categories by drag and drop in a tree:
// the tree with its pictures and its "Refresh" popup, the "Close" button, the drag cursors. The
// tree is rebuilt each time the dialog is shown and emptied when it closes.
class QZAssignTreeForm : public QDialog
{
    Q_OBJECT

public:
    QZAssignTreeForm(const QString &name, const QString &caption, const QList<QIcon> &pictures,
                     QWidget *parent = nullptr);

    virtual void InitTree() = 0;
    // The tree's selected node dropped at (x, y), viewport coordinates.
    virtual void QZDoDragDrop(int x, int y) = 0;
    void ClearTree();

    // Every way of closing ends here.
    void done(int result) override;

    QPushButton *BitBtn1;
    QZTreeView *TreeView1;
    QZImageList *TV1ImageList;
    QMenu *TV1PopupMenu;
    QAction *Refresh1;

protected:
    void showEvent(QShowEvent *event) override;

    // The dragged node, with its subtree, as the target's last child; a node dropped on itself stays.
    void MoveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // A product's move, which the database may refuse (it does not show the product any more as
    // the tree does, or the node it was dropped on): false, and told, when it was not written or
    // not made. After a refusal under its locks the tree is read again.
    bool MoveProductRow(const QString &scope, const QString &name, const std::function<bool()> &move);
    // A move of an agent or a category with its subtree; false, and told, when it was not
    // written. After a refusal under its locks the tree is read again.
    bool MoveTreeRow(const QString &scope, const std::function<void()> &move);
    // After a move, made or not: the main window's tree and the Transactions tab show what the
    // database now holds.
    static void RebuildMainTrees();
};
