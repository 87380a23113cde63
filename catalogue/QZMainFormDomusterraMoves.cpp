// Moves by drag and drop in the main tree.
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZDropChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <functional>

namespace
{
const QString scope = "QZMainFormDomusterra::";

// A move of the main tree's rows; false when it was not written (told as partly, after a
// write). After a refusal under its locks the tree is read again.
bool WriteMove(const QString &operation, const std::function<void()> &move)
{
    // Agent and category moves share partlyMovedMessage through this helper. MoveProduct calls
    // Write itself with no such text.
    return QZParents::Write(scope + operation, QZChecks::partlyMovedMessage, move,
                            [] { mainFormDomusterra->InitMainTree(); });
}
}

void QZMainFormDomusterra::TreeView1DragDrop(int x, int y)
{
    QZGuard::RunVoid(scope + "TreeView1DragDrop", [this, x, y] {
        QZTreeView *tree = MainForm->TreeView1;
        // The target is the node under the drop point; the dragged node is the current selection.
        QTreeWidgetItem *target = tree->NodeAt({x, y});
        QTreeWidgetItem *dragged = tree->Selected();
        if (!QZDropChecks::HasTarget(target))
            return;
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        // Both checks come before the table decides which move is made.
        if (!QZDropChecks::DraggedItem(dragged) || !QZDropChecks::NotBelowDragged(dragged, target))
            return;
        if (from.IsTable("users")) {
            // Dropping an agent on his own node ends quietly, with no write and no message.
            if (!QZDropChecks::OntoAgent(to) || !AllowMoveAgent(dragged, target) || from.id == to.id)
                return;
            // The node is moved only after the stored move succeeded, so tree and database agree.
            if (MoveAgent(from.id, to.id))
                MoveAgentNode(dragged, target);
        } else if (from.IsTable("categories")) {
            // Nothing comes back when the drop is refused: not a categories node, or no rights.
            const auto parentId = QZDropChecks::CategoryParent(to);
            if (parentId && MoveCategory(from.id, *parentId))
                MoveCategoryNode(dragged, target);
        } else if (from.IsTable("products")) {
            const auto categoryId = QZDropChecks::ProductCategory(to);
            if (categoryId && MoveProduct(from.id, *categoryId))
                MoveProductNode(dragged, target);
        }
    });
}

bool QZMainFormDomusterra::AllowMoveAgent(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // Guarded, so an exception while reading the ranks answers false and the move is not made.
    return QZGuard::Run(scope + "AllowMoveAgent", false,
                        [dragged, target] { return QZDropChecks::AgentMayMove(dragged, target); });
}

bool QZMainFormDomusterra::MoveAgent(int id, int newParentId)
{
    // The paths are taken from the stored names of both agents before the write.
    const QZPaths::Parent agent{id, NodeText(id, "users")};
    const QZPaths::Parent parent{newParentId, NodeText(newParentId, "users")};
    return WriteMove("MoveAgent", [&] { QZPaths::MoveAgent(agent, parent, true); });
}

void QZMainFormDomusterra::MoveAgentNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveAgentNode", [dragged, target] {
        const QZNodeInfo to = QZTreeView::Info(target);
        // Dropped on the current user's own node with children, the agent goes under its first
        // child, "Sub Agents", as in AddAgentNode. Otherwise it goes straight under the target.
        const bool root = to.isItem == 1 && to.id == mainConfig->currentUserId && target->childCount() > 0;
        MainForm->TreeView1->MoveNode(dragged, root ? target->child(0) : target);
    });
}

bool QZMainFormDomusterra::MoveCategory(int id, int newParentId)
{
    // A category dropped on itself counts as moved without a write. MoveCategoryNode then skips
    // the node move, because dragged equals target.
    if (id == newParentId)
        return true;
    const QZPaths::Parent category{id, NodeText(id, "categories")};
    const QZPaths::Parent parent{newParentId, NodeText(newParentId, "categories")};
    if (!WriteMove("MoveCategory", [&] { QZPaths::MoveCategory(category, parent, true); }))
        return false;
    QZTransactionsLink::Current().InitTransactions();
    return true;
}

void QZMainFormDomusterra::MoveCategoryNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveCategoryNode", [dragged, target] {
        if (dragged != target)
            MainForm->TreeView1->MoveNode(dragged, target);
    });
}

bool QZMainFormDomusterra::MoveProduct(int id, int categoryId)
{
    // A product that CheckAssignedToAg refuses is neither written nor moved.
    if (!CheckAssignedToAg(id))
        return false;
    const QZPaths::Parent category{categoryId, NodeText(categoryId, "categories")};
    if (!QZParents::Write(scope + "MoveProduct", QString(), [&] { QZPaths::MoveProduct(id, category); },
                          [this] { InitMainTree(); }))
        return false;
    // The transactions are read again only after the product's move was written.
    QZTransactionsLink::Current().InitTransactions();
    return true;
}

void QZMainFormDomusterra::MoveProductNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveProductNode", [dragged, target] { MainForm->TreeView1->MoveNode(dragged, target); });
}
