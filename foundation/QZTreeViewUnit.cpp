#include "foundation/QZTreeViewUnit.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>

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

void QZTreeView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    Q_EMIT DragStarted();
    // Offered as a copy only, so that no drop target (ours or another program's) makes the
    // view take the dragged nodes out.
    QTreeWidget::startDrag(Qt::CopyAction);
    Q_EMIT DragEnded();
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
