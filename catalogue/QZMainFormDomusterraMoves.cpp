// Moves by drag and drop in the main tree.
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZDropChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"

#include <functional>

namespace
{
const QString scope = "QZMainFormDomusterra::";

// The rows written, then the Transactions tab rebuilt; false when the write failed (told as
// partly, when it is not empty, after a write).
bool WriteThenRebuild(const QString &operation, const QString &partly, const std::function<void()> &write)
{
    if (!QZChange::Write(scope + operation, partly, write))
        return false;
    QZTransactionsLink::Current().InitTransactions();
    return true;
}
}

void QZMainFormDomusterra::TreeView1DragDrop(int x, int y)
{
    QZGuard::RunVoid(scope + "TreeView1DragDrop", [this, x, y] {
        QZTreeView *tree = MainForm->TreeView1;
        QTreeWidgetItem *target = tree->NodeAt({x, y});
        QTreeWidgetItem *dragged = tree->Selected();
        if (!QZDropChecks::HasTarget(target))
            return;
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        if (!QZDropChecks::DraggedItem(dragged) || !QZDropChecks::NotBelowDragged(dragged, target))
            return;
        if (from.IsTable("users")) {
            if (!QZDropChecks::OntoAgent(to) || !AllowMoveAgent(dragged, target) || from.id == to.id)
                return;
            if (MoveAgent(from.id, to.id))
                MoveAgentNode(dragged, target);
        } else if (from.IsTable("categories")) {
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
    return QZGuard::Run(scope + "AllowMoveAgent", false,
                        [dragged, target] { return QZDropChecks::AgentMayMove(dragged, target); });
}

bool QZMainFormDomusterra::MoveAgent(int id, int newParentId)
{
    return QZChange::Write(scope + "MoveAgent", QZChecks::partlyMovedMessage,
                           [id, newParentId] { QZPaths::MoveAgent(id, newParentId); });
}

void QZMainFormDomusterra::MoveAgentNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveAgentNode", [dragged, target] {
        const QZNodeInfo to = QZTreeView::Info(target);
        const bool root = to.isItem == 1 && to.id == mainConfig->currentUserId && target->childCount() > 0;
        MainForm->TreeView1->MoveNode(dragged, root ? target->child(0) : target);
    });
}

bool QZMainFormDomusterra::MoveCategory(int id, int newParentId)
{
    return id == newParentId
           || WriteThenRebuild("MoveCategory", QZChecks::partlyMovedMessage,
                               [id, newParentId] { QZPaths::MoveCategory(id, newParentId); });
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
    if (!CheckAssignedToAg(id))
        return false;
    const QZPaths::Parent category{categoryId, NodeText(categoryId, "categories")};
    if (!QZParents::Write(scope + "MoveProduct", QString(), [&] { QZPaths::MoveProduct(id, category); },
                          [this] { InitMainTree(); }))
        return false;
    QZTransactionsLink::Current().InitTransactions();
    return true;
}

void QZMainFormDomusterra::MoveProductNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveProductNode", [dragged, target] { MainForm->TreeView1->MoveNode(dragged, target); });
}
