/*
 * A modal picker for the category that takes over a deleted category's children. On each
 * non-spontaneous show it records CatProdForm's selected node, then reads a tree of all categories
 * without that one. The Delete button hands the chosen node's id to CatProdForm->DeleteCategory2
 * and accepts. done clears this tree before rebuilding CatProdForm's.
 */
#include "catalogue/CatAssignChildrenUnit.h"

#include "catalogue/CatProdUnit.h"
#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZDialogTreeUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TCatAssignChildrenForm *CatAssignChildrenForm = nullptr;

namespace
{
const QString scope = "TCatAssignChildrenForm::";

// Builds a red, bold label that carries the given object name.
QLabel *Warning(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    return label;
}
}

TCatAssignChildrenForm::TCatAssignChildrenForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "CatAssignChildrenForm", "Please choose a new parent");

    // The category pictures of the administration dialog, by the same numbers.
    TV1ImageList = new QZImageList("TV1ImageList", TCatProdForm::Pictures().mid(0, 4), this);
    TreeView1 = new QZTreeView("TreeView1", false, this);
    // Dragging is off, because this tree only picks a node.
    TreeView1->setDragEnabled(false);
    TreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    Label1 = Warning("Label1", "This category do not have a valid parent.", this);
    Label2 = Warning("Label2", "Please choose a new category parent for  sub categories and products.", this);
    const QZImageList *menuPictures = MainForm->PopupMenuImageList;
    BitBtn1 = new QPushButton(menuPictures->Icon(QZPictures::MenuExit), "Close", this);
    BitBtn1->setObjectName("BitBtn1");
    // Neither button is auto-default, so Enter in the dialog presses neither of them.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(menuPictures->Icon(QZPictures::MenuDelete), "Delete", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    auto *layout = new QVBoxLayout(this);
    // Stretch 1 gives the tree all the spare height.
    layout->addWidget(TreeView1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    setMinimumWidth(412);
    WindowFit::StartSize(*this, {404, 366});
    WindowFit::Centre(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TCatAssignChildrenForm::DeleteCategory);
}

void TCatAssignChildrenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show by the window system, such as a restore, keeps the tree and the recorded category.
    if (event->spontaneous())
        return;
    // Recorded before InitTree, because FillCategoriesNode filters rows by this id.
    categoryInfo = QZTreeView::Info(CatProdForm->TreeView1->Selected());
    InitTree();
}

void TCatAssignChildrenForm::done(int result)
{
    ClearTree();
    CatProdForm->InitTree();
    QDialog::done(result);
}

void TCatAssignChildrenForm::InitTree()
{
    QZDialogTree::Read(
        scope + "InitTree", "The categories", TreeView1,
        [this] { return TCatProdForm::CategoriesRoot("Categories", *TV1ImageList); },
        [this](QTreeWidgetItem *root) { FillCategoriesNode(root, 0); });
}

void TCatAssignChildrenForm::FillCategoriesNode(QTreeWidgetItem *node, int parentId)
{
    QList<QZCategoryRow> rows = QZCategoriesStore::All(false);
    rows.removeIf([this](const QZCategoryRow &row) { return row.id == categoryInfo.id; });
    TCatProdForm::FillCategories(node, parentId, {rows, &QZCategoryRow::parentId}, *TV1ImageList,
                                 [](int) { return QList<QTreeWidgetItem *>(); });
}

void TCatAssignChildrenForm::DeleteCategory()
{
    QZGuard::RunVoid(scope + "DeleteCategory", [this] {
        QTreeWidgetItem *node = TreeView1->Selected();
        if (!node) {
            Prompt::ShowMessage("Please select a node.");
            return;
        }
        const QZNodeInfo info = QZTreeView::Info(node);
        // Nodes with isItem 0 cannot be chosen as the new parent.
        if (info.isItem == 0) {
            Prompt::ShowMessage("Please select a valid node.");
            return;
        }
        // DeleteCategory2 works on CatProdForm's selected node, the one categoryInfo was read
        // from; accept follows whatever DeleteCategory2 did.
        CatProdForm->DeleteCategory2(info.id);
        accept();
    });
}

void TCatAssignChildrenForm::ClearTree()
{
    QZGuard::RunVoid(scope + "ClearTree", [this] { TreeView1->clear(); });
}
