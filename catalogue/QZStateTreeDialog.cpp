/*
 * Builds the common frame for tree dialogs: a tree that cannot be dragged, its image list, four
 * buttons and a popup menu, with the tree taking the spare height. Close rejects the dialog, and
 * each of the other buttons triggers its popup action, so a subclass connects only the actions.
 * ShowState updates a node's stored active flag and its picture together. RefuseActive picks the
 * message for a refused delete by the flag the node holds.
 */
#include "catalogue/QZStateTreeDialog.h"

#include "catalogue/QZParentsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

QZStateTreeDialog::QZStateTreeDialog(const QString &name, const QString &caption, const QList<QIcon> &pictures,
                                     QWidget *parent)
    : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, name, caption);

    // Parented to the dialog, these widgets are deleted with it.
    TV1ImageList = new QZImageList("TV1ImageList", pictures, this);
    TreeView1 = new QZTreeView("TreeView1", true, this);
    // Rows move elsewhere; here the tree is only read and selected.
    TreeView1->setDragEnabled(false);
    TreeView1->setAcceptDrops(false);
    TreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);

    // MainForm must already exist when a dialog is built.
    const QZImageList &menuPictures = *MainForm->PopupMenuImageList;
    const auto button = [this, &menuPictures](const char *objectName, const QString &text, QZPictures::Menu picture) {
        auto *result = new QPushButton(menuPictures.Icon(picture), text, this);
        result->setObjectName(objectName);
        // Without this, the focused button would become the dialog's default, and Enter would
        // press it.
        result->setAutoDefault(false);
        return result;
    };
    BitBtn1 = button("BitBtn1", "Close", QZPictures::MenuExit);
    BitBtn2 = button("BitBtn2", "Activate", QZPictures::MenuActivate);
    BitBtn3 = button("BitBtn3", "Deactivate", QZPictures::MenuDeactivate);
    BitBtn4 = button("BitBtn4", "Delete", QZPictures::MenuDelete);

    TV1PopupMenu = new QMenu(this);
    TV1PopupMenu->setObjectName("TV1PopupMenu");
    // An entry made without an icon gets an empty one.
    const auto entry = [this](const char *objectName, const QString &text, const QIcon &icon = QIcon()) {
        QAction *action = TV1PopupMenu->addAction(icon, text);
        action->setObjectName(objectName);
        return action;
    };
    SelectAll1 = entry("SelectAll1", "Select All");
    DeselectAll1 = entry("DeselectAll1", "Deselect All");
    Refresh1 = entry("Refresh1", "Refresh", menuPictures.Icon(QZPictures::MenuRefresh));
    Activate1 = entry("Activate1", "Activate", menuPictures.Icon(QZPictures::MenuActivate));
    Deactivate1 = entry("Deactivate1", "Deactivate", menuPictures.Icon(QZPictures::MenuDeactivate));
    // A disabled entry stands in as the menu's dividing line.
    Separator1 = entry("Separator1", "_________");
    Separator1->setEnabled(false);
    Delete1 = entry("Delete1", "Delete", menuPictures.Icon(QZPictures::MenuDelete));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a tree view, the request's point is relative to the viewport, so it is mapped from
    // there.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { TV1PopupMenu->popup(TreeView1->viewport()->mapToGlobal(point)); });

    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2, BitBtn3, BitBtn4});
    auto *layout = new QVBoxLayout(this);
    // The stretch of 1 gives the tree all the height the buttons do not need.
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    WindowFit::StartSize(*this, {598, 405});
    WindowFit::Centre(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Pressing one of these buttons triggers its action, so it does exactly what the popup entry
    // does.
    for (auto [control, action] : {std::pair{BitBtn2, Activate1}, std::pair{BitBtn3, Deactivate1},
                                   std::pair{BitBtn4, Delete1}})
        connect(control, &QPushButton::clicked, action, &QAction::trigger);
    connect(DeselectAll1, &QAction::triggered, TreeView1, &QTreeWidget::clearSelection);
}

void QZStateTreeDialog::ShowState(QTreeWidgetItem *node, bool active, const QIcon &picture)
{
    // Info gives a copy, so the changed flag must be written back with SetInfo.
    QZNodeInfo info = QZTreeView::Info(node);
    info.active = active ? 1 : 0;
    QZTreeView::SetInfo(node, info);
    // Only column 0's picture shows the state.
    node->setIcon(0, picture);
}

void QZStateTreeDialog::RefuseActive(const QTreeWidgetItem *node, const QString &kind, const QString &refusal,
                                     const std::function<void()> &reread)
{
    // A node still marked active shows the state the refusal describes, so the refusal is told
    // alone.
    if (QZTreeView::Info(node).active != 0) {
        Prompt::ShowMessage(refusal);
        return;
    }
    // The refusal is the action's one message: a tree that cannot be read again adds none.
    QZActionFailure::Tell(QZParents::ActiveAgain(kind, node->text(0)) + "\n\n" + refusal);
    // The tree is read again after the message, so the node shows the row as active.
    reread();
}
