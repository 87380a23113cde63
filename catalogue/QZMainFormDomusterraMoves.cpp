// Moves by drag and drop in the main tree.
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

#include <functional>

namespace
{
const QString scope = "QZMainFormDomusterra::";

const QString dropOverItem = "Please drop over a valid \"Item\".";
const QString dropOverCategory = "Please drop over a \"Category\" node.";
const QString parentUnderChild = "You cannot move a parent under a child.";

// The ranks as stored now; a missing row counts as a User.
int StoredRank(int agentId)
{
    const auto agent = QZAgentsStore::Row(agentId);
    return agent ? agent->rank : 1;
}

// The rows written, then the Transactions tab rebuilt; false when the write failed (told).
bool WriteThenRebuild(const QString &operation, const std::function<void()> &write)
{
    if (!QZChecks::Write(scope + operation, write))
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
        if (!target) {
            Prompt::ShowMessage(dropOverItem);
            return;
        }
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        if (!dragged || from.isItem != 1) {
            Prompt::ShowMessage("Please drag a valid \"Item\".");
            return;
        }
        if (IsChildNode(dragged, target)) {
            Prompt::ShowMessage(parentUnderChild);
            return;
        }
        if (from.IsTable("users")) {
            if (!to.IsTable("users")) {
                Prompt::ShowMessage("Please drop over an \"Agent\" node.");
                return;
            }
            if (!AllowMoveAgent(dragged, target) || from.id == to.id)
                return;
            if (MoveAgent(from.id, to.id))
                MoveAgentNode(dragged, target);
        } else if (from.IsTable("categories")) {
            if (!to.IsTable("categories")) {
                Prompt::ShowMessage(dropOverCategory);
                return;
            }
            if (!QZChecks::CategoryRights(QZChecks::categoryMoveRightsMessage))
                return;
            if (MoveCategory(from.id, to.isItem == 1 ? to.id : 0))
                MoveCategoryNode(dragged, target);
        } else if (from.IsTable("products")) {
            if (!to.IsTable("categories")) {
                Prompt::ShowMessage(dropOverCategory);
                return;
            }
            if (to.isItem != 1) {
                Prompt::ShowMessage(dropOverItem);
                return;
            }
            if (MoveProduct(from.id, to.id))
                MoveProductNode(dragged, target);
        }
    });
}

bool QZMainFormDomusterra::AllowMoveAgent(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    return QZGuard::Run(scope + "AllowMoveAgent", false, [this, dragged, target] {
        if (IsChildNode(dragged, target)) {
            Prompt::ShowMessage(parentUnderChild);
            return false;
        }
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        if (!QZChecks::IsOwnAgent(from.id, dragged->text(0)) || !QZChecks::IsOwnAgent(to.id, target->text(0)))
            return false;
        if (StoredRank(from.id) != 0 || StoredRank(to.id) == 0)
            return true;
        Prompt::ShowMessage("You cannot move an user with rank \"Administrator\" under an user with rank \"User\".");
        return false;
    });
}

bool QZMainFormDomusterra::MoveAgent(int id, int newParentId)
{
    return QZChecks::Write(scope + "MoveAgent", [id, newParentId] { QZPaths::MoveAgent(id, newParentId); });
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
           || WriteThenRebuild("MoveCategory", [id, newParentId] { QZPaths::MoveCategory(id, newParentId); });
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
    return CheckAssignedToAg(id)
           && WriteThenRebuild("MoveProduct", [id, categoryId] { QZPaths::MoveProduct(id, categoryId); });
}

void QZMainFormDomusterra::MoveProductNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "MoveProductNode", [dragged, target] { MainForm->TreeView1->MoveNode(dragged, target); });
}
