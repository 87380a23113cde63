#pragma once

#include "foundation/QZNodeInfoUnit.h"

#include <QPoint>
#include <QTreeWidget>

// A tree of one column whose nodes are dragged within the tree itself. A drop moves nothing
// here: it is reported with its point (viewport coordinates), and the tree's owner decides.
// Every node carries a QZNodeInfo. The tree's change event is currentItemChanged.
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

Q_SIGNALS:
    void DragStarted();
    void DragMoved();
    void DragEnded();
    void Dropped(const QPoint &point);

protected:
    // A right click opens the popup menu and leaves the selection alone.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // A drag carries no data: the drop is told by its point, and the payloads stay in the tree.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &nodes) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
