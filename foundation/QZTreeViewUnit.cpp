/*
 * Implements the one-column drag tree. Node payloads are kept under Qt::UserRole of column 0, and
 * lookups walk the whole tree with an item iterator. Mouse and key events run through Input, which
 * counts nesting, so that a SelectNone asked for during Qt's own handling of a click or key is
 * carried out only once that handling returns. The release handler compares against the index
 * saved at the press to report a click on the node that was already current. Drags are offered as
 * copies and accepted only from this tree, and a drop only emits its point; nodes move when the
 * owner calls MoveNode.
 */
#include "foundation/QZTreeViewUnit.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <utility>

QZTreeView::QZTreeView(const QString &name, bool multiSelect, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(name);
    setHeaderHidden(true);
    setColumnCount(1);
    // Long names scroll sideways instead of being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setIndentation(19);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // With ExtendedSelection, Shift and Ctrl clicks add to the selection; otherwise at most one
    // node is selected.
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With tracking on, moves without a button also reach mouseMoveEvent, where each counts as the
    // start of a new input.
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

QTreeWidgetItem *QZTreeView::NewNode(const QString &text, const QZNodeInfo &info, const QIcon &icon)
{
    auto *node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setIcon(0, icon);
    SetInfo(node, info);
    return node;
}

QZNodeInfo QZTreeView::Info(const QTreeWidgetItem *node)
{
    // A node without a payload also yields a default QZNodeInfo, since an empty QVariant converts
    // to a default value.
    return node ? node->data(0, Qt::UserRole).value<QZNodeInfo>() : QZNodeInfo();
}

void QZTreeView::SetInfo(QTreeWidgetItem *node, const QZNodeInfo &info)
{
    node->setData(0, Qt::UserRole, QVariant::fromValue(info));
}

QList<QTreeWidgetItem *> QZTreeView::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
    // The iterator takes a non-const tree, but walking it changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<QZTreeView *>(this)); *it; ++it)
        nodes << *it;
    return nodes;
}

QTreeWidgetItem *QZTreeView::GetNodeById(int id, const QString &tableName, bool itemsOnly) const
{
    for (QTreeWidgetItemIterator it(const_cast<QZTreeView *>(this)); *it; ++it) {
        const QZNodeInfo info = Info(*it);
        if (info.id == id && info.IsTable(tableName) && (!itemsOnly || info.isItem == 1))
            return *it;
    }
    return nullptr;
}

bool QZTreeView::IsChildNode(const QTreeWidgetItem *node, const QTreeWidgetItem *other)
{
    if (!node || !other)
        return false;
    // The walk starts at other's parent, so a node is never its own child: IsChildNode(a, a) is
    // false.
    for (const QTreeWidgetItem *above = other->parent(); above; above = above->parent())
        if (above == node)
            return true;
    return false;
}

void QZTreeView::MoveNode(QTreeWidgetItem *node, QTreeWidgetItem *newParent)
{
    // Taking a node out forgets its expansion and, when the current node goes with it, the whole
    // selection and the current node.
    QList<QTreeWidgetItem *> expanded;
    // The iterator runs on past node's subtree into the rest of the tree. Because a subtree is
    // contiguous in index order, the first node that is neither node nor below it ends the walk.
    for (QTreeWidgetItemIterator it(node); *it && (*it == node || IsChildNode(node, *it)); ++it)
        if ((*it)->isExpanded())
            expanded << *it;
    // Gathered before the removal, which clears them when the current node is inside the moved
    // subtree.
    const QList<QTreeWidgetItem *> selected = Selection();
    QTreeWidgetItem *current = currentItem();

    // The tree's signals are blocked, so currentItemChanged fires neither for the clear done in
    // rowsAboutToBeRemoved nor for the restore below.
    const QSignalBlocker blocker(this);
    // A top-level node has no parent item, so it is taken out by its index.
    if (QTreeWidgetItem *parent = node->parent())
        parent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    newParent->addChild(node);
    newParent->setExpanded(true);
    for (QTreeWidgetItem *each : expanded)
        each->setExpanded(true);
    for (QTreeWidgetItem *each : selected)
        each->setSelected(true);
    if (current && currentItem() != current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

QTreeWidgetItem *QZTreeView::NodeAt(const QPoint &point) const
{
    return itemAt(point);
}

QTreeWidgetItem *QZTreeView::Selected() const
{
    QTreeWidgetItem *current = currentItem();
    // The current node can be unselected (after a Ctrl-click, say); then there is none.
    return current && current->isSelected() ? current : nullptr;
}

QList<QTreeWidgetItem *> QZTreeView::Selection() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QZTreeView *>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
        nodes << *it;
    return nodes;
}

void QZTreeView::SelectNone()
{
    if (inputDepth > 0)
        noneWanted = true;
    else
        DropSelection();
}

// Example: a press begins at depth 0 and drops an old wish. The owner calls SelectNone inside the
// handler, so the selection is dropped when it returns. Because ends is false, the wish survives
// to the release, where Qt selects again and the selection is dropped once more before the wish
// ends.
void QZTreeView::Input(bool begins, bool ends, const std::function<void()> &handle)
{
    if (begins && inputDepth == 0)
        noneWanted = false;
    ++inputDepth;
    handle();
    --inputDepth;
    // A nested call returns here; only the outermost call acts on the wish.
    if (inputDepth > 0)
        return;
    if (noneWanted)
        DropSelection();
    if (ends)
        noneWanted = false;
}

void QZTreeView::DropSelection()
{
    // Clearing the selection model also clears the current index, and blocking keeps
    // currentItemChanged from firing for it.
    const QSignalBlocker blocker(this);
    selectionModel()->clear();
}

void QZTreeView::mousePressEvent(QMouseEvent *event)
{
    // The base handler is skipped, so neither selection nor current node changes.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // Kept as a persistent index so that it follows rows moved during the click; it is set only
    // when the press lands on the current node.
    pressedCurrent = at.isValid() && at == currentIndex() ? QPersistentModelIndex(at) : QPersistentModelIndex();
    Input(true, false, [this, event] { QTreeWidget::mousePressEvent(event); });
}

void QZTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    Input(false, true, [this, event] { QTreeWidget::mouseReleaseEvent(event); });
    // Reset at each release so that a later click without a press on the current node reports
    // nothing.
    const QPersistentModelIndex clicked = std::exchange(pressedCurrent, QPersistentModelIndex());
    if (clicked.isValid() && clicked == currentIndex() && clicked == indexAt(event->position().toPoint())
        && selectionModel()->isSelected(clicked))
        Q_EMIT CurrentClicked(itemFromIndex(clicked));
}

void QZTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // A move with a button down belongs to the click that began it.
    Input(event->buttons() == Qt::NoButton, false, [this, event] { QTreeWidget::mouseMoveEvent(event); });
}

void QZTreeView::keyPressEvent(QKeyEvent *event)
{
    Input(true, true, [this, event] { QTreeWidget::keyPressEvent(event); });
}

void QZTreeView::focusInEvent(QFocusEvent *event)
{
    // Qt makes the first node current, unselected, when the focus comes into a tree without one.
    const bool none = !currentIndex().isValid();
    // A null blocker blocks nothing, so signals are held back only when there was no current
    // index.
    const QSignalBlocker blocker(none ? selectionModel() : nullptr);
    QTreeWidget::focusInEvent(event);
    if (none)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void QZTreeView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Qt would make a neighbour current, unselected, or no node without a change event.
    for (QModelIndex going = currentIndex(); going.isValid(); going = going.parent())
        if (going.parent() == parent && going.row() >= start && going.row() <= end) {
            selectionModel()->clear();
            break;
        }
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void QZTreeView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    Q_EMIT DragStarted();
    // Offered as a copy only, so that no drop target (ours or another program's) makes the
    // view take the dragged nodes out.
    QTreeWidget::startDrag(Qt::CopyAction);
    // Runs once the base startDrag returns, after the drop or cancel.
    Q_EMIT DragEnded();
}

QMimeData *QZTreeView::mimeData(const QList<QTreeWidgetItem *> &nodes) const
{
    Q_UNUSED(nodes);
    // The base class starts no drag without data, so an empty object is returned.
    return new QMimeData;
}

void QZTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag from another widget or program is refused here.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeWidget::dragEnterEvent(event);
    // Set after the base handler, so the action stays copy whatever it chose.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT DragMoved();
}

void QZTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event);  // scrolls when the pointer nears an edge
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT DragMoved();
}

void QZTreeView::dropEvent(QDropEvent *event)
{
    // The base dropEvent is not called, so its stop of autoscroll and reset of the drag state are
    // done here.
    stopAutoScroll();
    setState(NoState);
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT Dropped(event->position().toPoint());
}
