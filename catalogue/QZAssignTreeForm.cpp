/*
 * A dialog holding one tree, a context menu with Refresh, and a Close button. InitTree fills the
 * tree on each show the program makes itself, and done clears it. A drag in the tree sets the move
 * cursor and ends in QZDoDragDrop at the drop point. MoveProductRow and MoveTreeRow run a move
 * through QZParents::Write and give it InitTree as its rebuild. RebuildMainTrees refreshes the
 * main form's tree and the transactions view.
 */
#include "catalogue/QZAssignTreeForm.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QZAssignTreeForm::QZAssignTreeForm(const QString &name, const QString &caption, const QList<QIcon> &pictures,
                                   QWidget *parent)
    : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, name, caption);

    TV1ImageList = new QZImageList("TV1ImageList", pictures, this);
    TreeView1 = new QZTreeView("TreeView1", false, this);
    TreeView1->setIconSize({16, 16});
    TV1PopupMenu = new QMenu(this);
    TV1PopupMenu->setObjectName("TV1PopupMenu");
    Refresh1 = TV1PopupMenu->addAction(MainForm->PopupMenuImageList->Icon(QZPictures::MenuRefresh), "Refresh");
    Refresh1->setObjectName("Refresh1");
    BitBtn1 = new QPushButton("Close", this);
    BitBtn1->setObjectName("BitBtn1");
    // Not auto-default, so the Close button does not become the dialog's default button when it
    // takes focus.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(BitBtn1, 0, Qt::AlignLeft);
    WindowFit::StartSize(*this, {377, 326});
    WindowFit::Centre(*this);

    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point comes in viewport coordinates and is mapped to the screen for popup.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { TV1PopupMenu->popup(TreeView1->viewport()->mapToGlobal(point)); });
    connect(Refresh1, &QAction::triggered, this, [this] { InitTree(); });
    // reject passes through done, so closing also clears the tree.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QZTreeView::DragStarted, this, [this] { TreeView1->setCursor(Qt::DragMoveCursor); });
    connect(TreeView1, &QZTreeView::DragMoved, this, [this] { TreeView1->setCursor(Qt::DragMoveCursor); });
    // The cursor is reset whichever way the drag ends.
    connect(TreeView1, &QZTreeView::DragEnded, this, [this] { TreeView1->unsetCursor(); });
    // Only the drop point's x and y pass on.
    connect(TreeView1, &QZTreeView::Dropped, this, [this](const QPoint &point) { QZDoDragDrop(point.x(), point.y()); });
}

void QZAssignTreeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (a restore) are no new showing.
    if (!event->spontaneous())
        InitTree();
}

void QZAssignTreeForm::done(int result)
{
    // Cleared before QDialog::done, so the closed dialog holds no nodes until its next show fills
    // them again.
    ClearTree();
    QDialog::done(result);
}

void QZAssignTreeForm::ClearTree()
{
    // The payloads are values kept in the nodes: they go with them.
    TreeView1->clear();
}

void QZAssignTreeForm::MoveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // Dropping a node onto itself does nothing.
    if (dragged != target)
        TreeView1->MoveNode(dragged, target);
}

bool QZAssignTreeForm::MoveProductRow(const QString &scope, const QString &name, const std::function<bool()> &move)
{
    bool moved = false;
    // When Write returns false, this returns false without the message below; moved stays false if
    // move never ran.
    if (!QZParents::Write(scope, QString(), [&] { moved = move(); }, [this] { InitTree(); }))
        return false;
    // Write succeeded but move returned false: the move was refused without an error, so the user
    // is told why.
    if (!moved)
        Prompt::ShowMessage("Product \"" + name
                            + "\" was not moved: it is in an open transaction or no longer belongs to your agents.");
    return moved;
}

bool QZAssignTreeForm::MoveTreeRow(const QString &scope, const std::function<void()> &move)
{
    // Write's result is returned as it is; partlyMovedMessage is the text it is given for this
    // case.
    return QZParents::Write(scope, QZChecks::partlyMovedMessage, move, [this] { InitTree(); });
}

void QZAssignTreeForm::RebuildMainTrees()
{
    mainFormDomusterra->InitMainTree();
    QZTransactionsLink::Current().InitTransactions();
}
