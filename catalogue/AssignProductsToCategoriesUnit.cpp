/*
 * Shows every category under a top node that has no row, with the products under their categories,
 * and turns drops into row moves. InitTree gives QZDialogTree::Read the top node and
 * FillCatProdNode starting from 0. In QZDoDragDrop, QZDropChecks resolves the target to an
 * optional id: a dragged category needs a parent id and a dragged product needs a category id. An
 * empty result ends the drop. The node moves only when the rows were written, and RebuildMainTrees
 * runs either way.
 */
#include "catalogue/AssignProductsToCategoriesUnit.h"

#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZDialogTreeUnit.h"
#include "catalogue/QZDropChecksUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZPathsUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"

TAssignProductsToCategoriesForm *AssignProductsToCategoriesForm = nullptr;

namespace
{
const QString scope = "TAssignProductsToCategoriesForm::";
}

TAssignProductsToCategoriesForm::TAssignProductsToCategoriesForm(QWidget *parent)
    : QZAssignTreeForm("AssignProductsToCategoriesForm", "Assign Products to Categories",
                       QZPictures::CategoriesDialogTree(), parent)
{
}

void TAssignProductsToCategoriesForm::InitTree()
{
    QZDialogTree::Read(
        scope + "InitTree", "The categories and products", TreeView1,
        [this] {
            QZNodeInfo top;
            // Only the table name is set, so the top node reads as a categories node.
            top.tableName = "categories";
            return QZNodeFiller::Marked(*TV1ImageList).GroupNode("Categories and Products", top);
        },
        [this](QTreeWidgetItem *root) { FillCatProdNode(root, 0); });
}

void TAssignProductsToCategoriesForm::FillCatProdNode(QTreeWidgetItem *node, int categoryId)
{
    const QZCatalogueLoader loader({mainConfig->currentUserId, false, true, true});
    // One loader serves both lists, so the categories and the products come from the same reading.
    QZNodeFiller::Marked(*TV1ImageList).FillCategories(node, categoryId, loader.Categories(), loader.Products());
}

void TAssignProductsToCategoriesForm::QZDoDragDrop(int x, int y)
{
    QZGuard::RunVoid(scope + "QZDoDragDrop", [this, x, y] {
        QTreeWidgetItem *target = TreeView1->NodeAt({x, y});
        QTreeWidgetItem *dragged = TreeView1->Selected();
        // A missing target, a missing dragged item, or a target inside the dragged node's own
        // subtree ends the drop.
        if (!QZDropChecks::HasTarget(target) || !QZDropChecks::DraggedItem(dragged)
            || !QZDropChecks::NotBelowDragged(dragged, target))
            return;
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        if (from.IsTable("categories")) {
            const auto parentId = QZDropChecks::CategoryParent(to);
            if (!parentId)
                return;
            // The parent is the id the check resolved, not to.id, paired with the target's
            // caption.
            if (MoveCategory({from.id, dragged->text(0)}, {*parentId, target->text(0)}))
                MoveNode(dragged, target);
            RebuildMainTrees();
        } else if (from.IsTable("products")) {
            const auto categoryId = QZDropChecks::ProductCategory(to);
            if (!categoryId)
                return;
            // The category is the id the check resolved, with the target's caption and the
            // product's own caption.
            if (MoveProduct(from.id, {*categoryId, target->text(0)}, dragged->text(0)))
                MoveNode(dragged, target);
            RebuildMainTrees();
        }
    });
}

bool TAssignProductsToCategoriesForm::MoveCategory(const QZPaths::Parent &category, const QZPaths::Parent &newParent)
{
    return MoveTreeRow(scope + "MoveCategory", [&] { QZPaths::MoveCategory(category, newParent, false); });
}

bool TAssignProductsToCategoriesForm::MoveProduct(int id, const QZPaths::Parent &category, const QString &name)
{
    return MoveProductRow(scope + "MoveProduct", name, [id, &category] {
        return QZPaths::MoveProductWithin(id, category, mainConfig->currentUserId);
    });
}
