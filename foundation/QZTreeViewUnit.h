#pragma once

#include "foundation/QZNodeInfoUnit.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeWidget>

#include <functional>

// A tree of one column whose nodes are dragged within the tree itself. A drop moves nothing
// here: it is reported with its point (viewport coordinates), and the tree's owner decides.
// Every node carries a QZNodeInfo. The tree's change event is currentItemChanged; its owner shows
// the current node. So that what it shows is always what the tree highlights, no node becomes
// current that the user did not choose: a node that leaves the tree while it, or a node below it,
// is current takes the current node and the whole selection with it (the change event then fires
// with no node), and the keyboard focus coming into a tree with no current node leaves it so.
class QZTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    QZTreeView(const QString &name, bool multiSelect, QWidget *parent = nullptr);

    // A node that is in no tree yet, with its caption, payload and picture.
    static QTreeWidgetItem *NewNode(const QString &text, const QZNodeInfo &info, const QIcon &icon);
    // The node's payload; an empty one for no node.
    static QZNodeInfo Info(const QTreeWidgetItem *node);
    static void SetInfo(QTreeWidgetItem *node, const QZNodeInfo &info);

    // Every node in index order (parents before children, as the tree lists them when fully
    // expanded), collapsed ones included.
    QList<QTreeWidgetItem *> Nodes() const;
    // The first node in index order whose payload id is id and whose table name begins with
    // tableName, group nodes included unless itemsOnly; nullptr when there is none.
    QTreeWidgetItem *GetNodeById(int id, const QString &tableName, bool itemsOnly = false) const;
    // True exactly when node is a proper ancestor of other; false for an absent one.
    static bool IsChildNode(const QTreeWidgetItem *node, const QTreeWidgetItem *other);

    // Puts node, with its subtree, at the end of newParent's children and expands newParent.
    // The change event does not fire; selection, current node and expansion stay as they were.
    void MoveNode(QTreeWidgetItem *node, QTreeWidgetItem *newParent);

    // The node at a drop point (viewport coordinates), or nullptr.
    QTreeWidgetItem *NodeAt(const QPoint &point) const;
    // The current node when it is selected, else nullptr.
    QTreeWidgetItem *Selected() const;
    // The selected nodes in index order.
    QList<QTreeWidgetItem *> Selection() const;
    // No node current and none selected, without the change event: for an owner that could not
    // show the current node and has emptied what it shows. Within a click or a key on the tree Qt
    // selects the node after its change event: the selection then goes when the click or key is over.
    void SelectNone();

Q_SIGNALS:
    void DragStarted();
    void DragMoved();
    void DragEnded();
    void Dropped(const QPoint &point);
    // A click on the node that was current already and stays current and selected: the change
    // event does not fire for it.
    void CurrentClicked(QTreeWidgetItem *node);

protected:
    // A right click opens the popup menu and leaves the selection alone.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // A drag carries no data: the drop is told by its point, and the payloads stay in the tree.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &nodes) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Runs one input event of the tree; a wish for no selection made meanwhile is carried out
    // once it is over. begins: a new click or key, which drops a wish left from before; ends:
    // the click or key is over, and so is the wish.
    void Input(bool begins, bool ends, const std::function<void()> &handle);
    void DropSelection();

    int inputDepth = 0;
    bool noneWanted = false;
    // The node that was current when the left button went down on it.
    QPersistentModelIndex pressedCurrent;
};
