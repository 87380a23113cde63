/*
 * Runs the activate, deactivate and delete dialog over a tree of categories and products. InitTree
 * reads a root from CategoriesRoot and fills it through FillCatProdNode. Paint and PaintCategory
 * pick each node's icon by kind and state, following the numbering of Pictures. SetSelectedActive
 * writes the selected rows one by one and repaints each node after its write. DeleteNode refuses
 * active rows and, for a category, checks rights and outside products; a category with children
 * goes to DeleteCategory2, directly or through CatAssignChildrenForm, while an empty category or a
 * product is deleted on the spot.
 */
#include "catalogue/CatProdUnit.h"

#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZCategoryChanges.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZDialogTreeUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QShowEvent>

TCatProdForm *CatProdForm = nullptr;

namespace
{
const QString scope = "TCatProdForm::";

enum Picture { ActiveCategory = 0, InactiveCategory = 1, ActiveSelected = 2, InactiveSelected = 3, FirstProduct = 4 };

// The same picture as the disabled state draws it: grey.
QIcon Greyed(const QIcon &icon)
{
    QIcon grey;
    // Each icon is drawn at three sizes, 16, 32 and 64, in Qt's Disabled mode, so the grey copy
    // scales like the original.
    for (int side : {16, 32, 64})
        grey.addPixmap(icon.pixmap(side, QIcon::Disabled));
    return grey;
}

bool Confirmed(const QString &text)
{
    // Only Yes confirms; any other answer counts as no.
    return Prompt::YesNo(text, "Confirmation!") == Prompt::Answer::Yes;
}
}

QList<QIcon> TCatProdForm::Pictures()
{
    // The main tree's folders and houses, greyed where the row is inactive.
    const QList<QIcon> tree = QZPictures::Tree();
    // value() yields an empty icon when the main tree has fewer pictures than the index asks for.
    const QIcon closed = tree.value(3), open = tree.value(4);
    QList<QIcon> pictures{closed, Greyed(closed), open, Greyed(open)};
    // Tree pictures 5 to 8 become entries 4, 6, 8 and 10, each followed by its grey copy at 5, 7,
    // 9 and 11, which makes twelve icons in all.
    for (int type = 0; type < 4; ++type)
        pictures << tree.value(5 + type) << Greyed(tree.value(5 + type));
    return pictures;
}

TCatProdForm::TCatProdForm(QWidget *parent)
    : QZStateTreeDialog("CatProdForm", "Activate / Deactivate / Delete Categories and Products", Pictures(), parent)
{
    connect(Activate1, &QAction::triggered, this, &TCatProdForm::ActivateNode);
    connect(Deactivate1, &QAction::triggered, this, &TCatProdForm::DeactivateNode);
    connect(Delete1, &QAction::triggered, this, &TCatProdForm::DeleteNode);
    connect(SelectAll1, &QAction::triggered, this, &TCatProdForm::SelectAll);
    // Refresh rereads the whole tree through InitTree.
    connect(Refresh1, &QAction::triggered, this, &TCatProdForm::InitTree);
}

void TCatProdForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (a restore) are no new showing.
    if (!event->spontaneous())
        InitTree();
}

void TCatProdForm::done(int result)
{
    // The tree is emptied on every way out; the next non-spontaneous show rebuilds it.
    ClearTree();
    QDialog::done(result);
}

void TCatProdForm::Paint(QTreeWidgetItem *node, bool active) const
{
    const QZNodeInfo info = QZTreeView::Info(node);
    if (info.IsTable("products")) {
        // E.g. productType 2, inactive: 4 + 2 x 2 + 1 = 9.
        const int picture = FirstProduct + 2 * info.productType + (active ? 0 : 1);
        // The same picture serves both selected and unselected, unlike a category's pictures.
        ShowState(node, active, TV1ImageList->Icon(picture, picture));
    } else {
        PaintCategory(node, active, *TV1ImageList);
    }
}

void TCatProdForm::InitTree()
{
    QZDialogTree::Read(
        scope + "InitTree", "The categories and products", TreeView1,
        [this] { return CategoriesRoot("Categories and Products", *TV1ImageList); },
        [this](QTreeWidgetItem *root) { FillCatProdNode(root, 0); });
}

void TCatProdForm::FillCatProdNode(QTreeWidgetItem *node, int parentId)
{
    const QZCatalogueLoader loader({mainConfig->currentUserId, false, true});
    const QZChildren<QZProductRow> products = loader.Products();
    const QZNodeFiller filler(*TV1ImageList);
    // For each category, its products become leaves, each painted from its own row.
    FillCategories(node, parentId, loader.Categories(), *TV1ImageList, [&](int categoryId) {
        QList<QTreeWidgetItem *> nodes;
        for (const QZProductRow &row : products.Of(categoryId)) {
            nodes << filler.ProductNode(row);
            // Any active value above 0 counts as active.
            Paint(nodes.last(), row.active > 0);
        }
        return nodes;
    });
}

void TCatProdForm::FillCategories(QTreeWidgetItem *node, int parentId, const QZChildren<QZCategoryRow> &categories,
                                  const QZImageList &images, const QZLeaves &leaves)
{
    QZNodeFiller(images).FillCategories(node, parentId, categories, leaves);
    // The categories take their state from their rows, found among their siblings.
    QList<QTreeWidgetItem *> pending{node};
    // Breadth-first: takeFirst pops the oldest queued node, and only category children are queued,
    // so product leaves are never walked.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *parent = pending.takeFirst();
        for (int index = 0; index < parent->childCount(); ++index) {
            QTreeWidgetItem *child = parent->child(index);
            const QZNodeInfo info = QZTreeView::Info(child);
            if (!info.IsTable("categories"))
                continue;
            // The row is looked up among those sharing the node's parentId; a node without a
            // matching row keeps the picture the filler gave it.
            for (const QZCategoryRow &row : categories.Of(info.parentId))
                if (row.id == info.id)
                    PaintCategory(child, row.active > 0, images);
            pending << child;
        }
    }
}

QTreeWidgetItem *TCatProdForm::CategoriesRoot(const QString &caption, const QZImageList &images)
{
    QZNodeInfo rootInfo;
    rootInfo.tableName = "categories";
    // The node starts with no icon; PaintCategory then sets the active pictures.
    QTreeWidgetItem *root = QZTreeView::NewNode(caption, rootInfo, QIcon());
    PaintCategory(root, true, images);
    return root;
}

void TCatProdForm::PaintCategory(QTreeWidgetItem *node, bool active, const QZImageList &images)
{
    ShowState(node, active,
              active ? images.Icon(ActiveCategory, ActiveSelected) : images.Icon(InactiveCategory, InactiveSelected));
}

void TCatProdForm::ActivateNode()
{
    SetSelectedActive(true);
}

void TCatProdForm::DeactivateNode()
{
    SetSelectedActive(false);
}

void TCatProdForm::SetSelectedActive(bool active)
{
    // One scope per action, e.g. "TCatProdForm::DeactivateNode", names both the guard and each
    // write.
    const QString writeScope = scope + (active ? "ActivateNode" : "DeactivateNode");
    QZGuard::RunVoid(writeScope, [this, active, &writeScope] {
        bool refused = false;
        // The selection in index order: each parent before its children.
        for (QTreeWidgetItem *node : TreeView1->Selection()) {
            const QZNodeInfo info = QZTreeView::Info(node);
            // Only nodes with isItem 1 are written; every other node, the top node among them, is
            // passed over.
            if (info.isItem != 1)
                continue;
            if (info.IsTable("categories")) {
                // A User's walk ends here: the rows before stay written, nothing is rebuilt.
                if (!QZChecks::CategoryRights())
                    return;
                // A failed write ends the walk at this node; the rows before it stay written and
                // their nodes stay painted.
                if (!QZParents::Write(
                        writeScope, QString(), [&] { QZCategoryChanges::SetActive(info.id, node->text(0), active); },
                        [this] { InitTree(); }))
                    break;
                // The node is repainted only after its row is written.
                Paint(node, active);
            } else if (info.IsTable("products")) {
                // A state written over itself changes nothing: what counts is whose the product is
                // and whether its pair's finalization has begun.
                const QZChange::Outcome outcome = QZChange::Attempt(
                    writeScope, QString(), [&] { QZProductsStore::SetActiveAsAgent(info.id, active); });
                // Any outcome other than Written ends the walk, so refused is true only when the
                // walk stopped on a refusal.
                refused = outcome == QZChange::Outcome::Refused;
                if (outcome != QZChange::Outcome::Written)
                    break;
                Paint(node, active);
            }
        }
        // Refused, the tree shows what the database holds now.
        if (refused)
            InitTree();
        // Reached after a full walk or after a break, so the main tree and the transactions are
        // reread either way.
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
        QZTransactionsLink::Current().InitTransactions();
    });
}

std::optional<bool> TCatProdForm::IsNodeActive(const QString &tableName, int id)
{
    // A table name starting with "categories" reads the category store and one starting with
    // "products" reads the product store; any other name counts as inactive.
    const bool category = tableName.startsWith("categories");
    // Logged under the scope the original trace line names.
    return QZActionFailure::Needed(scope + "InitTree", category ? "The category" : "The product", [&, id] {
        if (category)
            return QZCategoriesStore::IsActive(id).value_or(false);
        if (tableName.startsWith("products"))
            return QZProductsStore::IsActive(id).value_or(false);
        return false;
    });
}

std::optional<bool> TCatProdForm::HaveChildren(int categoryId)
{
    return QZActionFailure::Needed(scope + "HaveChildren", "The sub-categories and products of the category",
                                   [categoryId] {
                                       // True when either count is above 0, so one sub-category or
                                       // one product is enough.
                                       return QZCategoriesStore::ChildCount(categoryId) > 0
                                              || QZProductsStore::CountInCategory(categoryId) > 0;
                                   });
}

std::optional<bool> TCatProdForm::HaveDeleteRights(int categoryId)
{
    return QZChecks::RightsRead(scope + "HaveDeleteRights",
                                [categoryId] { return !QZCategoryChanges::HoldsOutsiders(categoryId); });
}

bool TCatProdForm::DeleteProduct(int productId, const QString &name)
{
    const QString partly = "Product \"" + name + "\" may have been partly deleted: some of its pictures and details "
                           "may be gone.\n\nPlease delete it again to complete it.";
    return QZParents::Write(scope + "DeleteProduct", partly, [productId] { QZProductsStore::DeleteRetired(productId); },
                            [this] { InitTree(); });
}

bool TCatProdForm::DeleteCategory(int categoryId, const QString &name)
{
    return QZParents::Write(
        scope + "DeleteCategory", QString(), [&] { QZCategoryChanges::Delete(categoryId, name); },
        [this] { InitTree(); });
}

void TCatProdForm::DeleteCategory2(int newParentId)
{
    QZGuard::RunVoid(scope + "DeleteCategory2", [this, newParentId] {
        QTreeWidgetItem *node = TreeView1->Selected();
        // A node with no parent is the tree's top node, which is refused.
        if (!node || !node->parent()) {
            Prompt::ShowMessage("Please select a valid node.");
            return;
        }
        // Asked on both ways in, from DeleteNode and from CatAssignChildrenForm, before any row is
        // written.
        if (!Confirmed("You choose to delete category \"" + node->text(0)
                       + "\".\n\nDeleted data cannot be retreived.\nDo you want to continue?"))
            return;
        const QZPaths::Parent category{QZTreeView::Info(node).id, node->text(0)};
        // The new parent as this tree shows it; the companion's tree shows the same categories.
        QTreeWidgetItem *newParent = TreeView1->GetNodeById(newParentId, "categories", true);
        // A new parent that has no node in this tree goes with an empty name.
        const QZPaths::Parent parent{newParentId, newParent ? newParent->text(0) : QString()};
        const QString partly = "Category \"" + category.name + "\" may have been partly deleted: some of its "
                               "sub-categories and products may be below their new parent already.\n\nPlease delete "
                               "it again to complete it.";
        // When the write fails, nothing in the tree is moved or removed.
        if (!QZParents::Write(scope + "DeleteCategory2", partly, [&] { QZPaths::DissolveCategory(category, parent); },
                              [this] { InitTree(); }))
            return;
        // The children go where their rows went: the new parent's node.
        MoveChildNodes(node, newParent ? newParent : node->parent());
        // The node is deleted only after its children have left, so only the emptied node goes.
        delete node;
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
        QZTransactionsLink::Current().InitTransactions();
    });
}

void TCatProdForm::DeleteNode()
{
    QZGuard::RunVoid(scope + "DeleteNode", [this] {
        const QList<QTreeWidgetItem *> selection = TreeView1->Selection();
        // Two or more selected nodes are refused outright; an empty selection ends without a
        // message.
        if (selection.size() > 1) {
            Prompt::ShowMessage("Please select only one node.\nOnly one node at a time can be deleted.");
            return;
        }
        if (selection.isEmpty())
            return;
        QTreeWidgetItem *node = selection.first();
        const QZNodeInfo info = QZTreeView::Info(node);
        if (info.isItem == 0) {
            Prompt::ShowMessage("Please select a valid node.");
            return;
        }
        const auto active = IsNodeActive(info.tableName, info.id);
        // An empty result ends the deletion.
        if (!active)
            return;
        if (*active) {
            RefuseActive(node, info.IsTable("categories") ? "Category" : "Product",
                         "If you want to delete a \"Category\" or \"Product\" you have to deactivate it first.\n\nNo "
                         "action has been taken.",
                         [this] { InitTree(); });
            return;
        }
        const QString caption = node->text(0);
        if (info.IsTable("categories")) {
            // A user without category rights stops here, before any reading.
            if (!QZChecks::CategoryRights())
                return;
            const auto rights = HaveDeleteRights(info.id);
            if (!rights)
                return;
            if (!*rights) {
                // Products of outside agents block the deletion, and the store's text names the
                // category.
                Prompt::ShowMessage(QZCategoryChanges::OutsidersText(caption));
                return;
            }
            const auto children = HaveChildren(info.id);
            if (!children)
                return;
            // With children, a parent that is a real category (isItem 1) takes them at once; e.g.
            // a category under category 3 calls DeleteCategory2(3). Under the top node, the user
            // picks the new parent in CatAssignChildrenForm.
            if (*children) {
                const QZNodeInfo parentInfo = QZTreeView::Info(node->parent());
                if (parentInfo.isItem == 1)
                    DeleteCategory2(parentInfo.id);
                else
                    CatAssignChildrenForm->exec();
                return;
            }
            // An empty category is deleted on the spot once confirmed.
            if (!Confirmed("You choose to delete category \"" + caption
                           + "\".\nDeleted data cannot be retreived.\n\nDo you want to continue?"))
                return;
            // On a false result the node stays in the tree.
            if (!DeleteCategory(info.id, caption))
                return;
        } else if (info.IsTable("products")) {
            if (!Confirmed("You choose to delete product \"" + caption
                           + "\".\nDeleted data cannot be retreived.\n\nDo you want to continue?"))
                return;
            if (!DeleteProduct(info.id, caption))
                return;
        } else {
            // A node of any other table is left alone.
            return;
        }
        // Reached only after a successful write, of either a category or a product.
        delete node;
        TreeView1->viewport()->update();
    });
}

void TCatProdForm::MoveChildNodes(QTreeWidgetItem *node, QTreeWidgetItem *newParent)
{
    QZGuard::RunVoid(scope + "MoveChildNodes", [this, node, newParent] {
        // child(0) is taken each time because every move takes the child out of node, so the loop
        // ends once node is empty.
        while (node->childCount() > 0)
            TreeView1->MoveNode(node->child(0), newParent);
        TreeView1->viewport()->update();
    });
}

void TCatProdForm::SelectAll()
{
    QZGuard::RunVoid(scope + "SelectAll", [this] {
        // The selection is cleared first, then every node that Nodes() lists is selected.
        TreeView1->clearSelection();
        for (QTreeWidgetItem *node : TreeView1->Nodes())
            node->setSelected(true);
    });
}

void TCatProdForm::ClearTree()
{
    QZGuard::RunVoid(scope + "ClearTree", [this] { TreeView1->clear(); });
}
