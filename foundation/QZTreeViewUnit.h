#pragma once

#include <QPoint>
#include <QTreeWidget>

// A tree of one column whose nodes are dragged within the tree itself. A drop moves nothing
// here: it is reported with its point (viewport coordinates), and the tree's owner decides.
class QZTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    QZTreeView(const QString &name, bool multiSelect, QWidget *parent = nullptr);

Q_SIGNALS:
    void DragStarted();
    void DragMoved();
    void DragEnded();
    void Dropped(const QPoint &point);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
