#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

class QAction;
class QMenu;
class QPushButton;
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
};
