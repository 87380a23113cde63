#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class QZImageList;
class QZTreeView;

// The frame of the dialogs that activate, deactivate and delete the rows of a tree: the tree
// with its pictures and popup menu, "Close" on the left and "Activate", "Deactivate", "Delete"
// on the right. Each button does what its popup entry does; the dialog connects the entries,
// "Select All" and "Refresh" to its own operations.
class QZStateTreeDialog : public QDialog
{
    Q_OBJECT

public:
    QZStateTreeDialog(const QString &name, const QString &caption, const QList<QIcon> &pictures,
                      QWidget *parent = nullptr);

    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QZTreeView *TreeView1;
    QZImageList *TV1ImageList;
    QMenu *TV1PopupMenu;
    QAction *SelectAll1, *DeselectAll1, *Refresh1, *Activate1, *Deactivate1, *Separator1, *Delete1;

protected:
    // The node's picture of its row in that state, and the note of the state in its payload.
    static void ShowState(QTreeWidgetItem *node, bool active, const QIcon &picture);
    // A delete refused because the node's row (kind "Agent", "Category" or "Product") is active as
    // stored now, told with refusal, the system's own text. When the node showed the row inactive,
    // it was activated meanwhile: the text says so first, and reread shows the rows as they are.
    static void RefuseActive(const QTreeWidgetItem *node, const QString &kind, const QString &refusal,
                             const std::function<void()> &reread);
};
