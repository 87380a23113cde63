#include "foundation/QZTreeViewUnit.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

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
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    return node ? node->data(0, Qt::UserRole).value<QZNodeInfo>() : QZNodeInfo();
}

void QZTreeView::SetInfo(QTreeWidgetItem *node, const QZNodeInfo &info)
{
    node->setData(0, Qt::UserRole, QVariant::fromValue(info));
}

QList<QTreeWidgetItem *> QZTreeView::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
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
    for (const QTreeWidgetItem *above = other->parent(); above; above = above->parent())
        if (above == node)
            return true;
    return false;
}

void QZTreeView::MoveNode(QTreeWidgetItem *node, QTreeWidgetItem *newParent)
{
    // Taking a node out forgets its selection and expansion and moves the current node away.
    QList<QTreeWidgetItem *> selected, expanded;
    for (QTreeWidgetItemIterator it(node); *it && (*it == node || IsChildNode(node, *it)); ++it) {
        if ((*it)->isSelected())
            selected << *it;
        if ((*it)->isExpanded())
            expanded << *it;
    }
    QTreeWidgetItem *current = currentItem();
    const bool currentMoves = current == node || IsChildNode(node, current);

    const QSignalBlocker blocker(this);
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
    if (currentMoves)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

QTreeWidgetItem *QZTreeView::NodeAt(const QPoint &point) const
{
    return itemAt(point);
}

QTreeWidgetItem *QZTreeView::Selected() const
{
    QTreeWidgetItem *current = currentItem();
    return current && current->isSelected() ? current : nullptr;
}

QList<QTreeWidgetItem *> QZTreeView::Selection() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<QZTreeView *>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
        nodes << *it;
    return nodes;
}

void QZTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void QZTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void QZTreeView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    Q_EMIT DragStarted();
    // Offered as a copy only, so that no drop target (ours or another program's) makes the
    // view take the dragged nodes out.
    QTreeWidget::startDrag(Qt::CopyAction);
    Q_EMIT DragEnded();
}

QMimeData *QZTreeView::mimeData(const QList<QTreeWidgetItem *> &nodes) const
{
    Q_UNUSED(nodes);
    return new QMimeData;
}

void QZTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeWidget::dragEnterEvent(event);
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
