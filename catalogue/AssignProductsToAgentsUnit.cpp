/*
 * Shows the logged-in agent as the tree's root, with the agents below him and their products, then
 * his own products, and turns drops into row moves. InitTree hands QZDialogTree::Read a root
 * builder and a filler, and the filler runs FillSubAgentsNode and then FillWithProducts on that
 * root. QZDoDragDrop branches on the dragged node's table: an agent goes through the checks and
 * MoveAgent, and a product goes through MoveProduct. In both branches the node moves only when the
 * rows were written, and RebuildMainTrees runs whether or not they were.
 */
#include "catalogue/AssignProductsToAgentsUnit.h"

#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZDialogTreeUnit.h"
#include "catalogue/QZDropChecksUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZPathsUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"

TAssignProductsToAgentsForm *AssignProductsToAgentsForm = nullptr;

namespace
{
// Prefix of every guard and reading name here, e.g. "TAssignProductsToAgentsForm::InitTree".
const QString scope = "TAssignProductsToAgentsForm::";
}

TAssignProductsToAgentsForm::TAssignProductsToAgentsForm(QWidget *parent)
    : QZAssignTreeForm("AssignProductsToAgentsForm", "Assign Products to Agents", QZPictures::AgentsDialogTree(),
                       parent)
{
}

void TAssignProductsToAgentsForm::InitTree()
{
    QZDialogTree::Read(
        scope + "InitTree", "The agents and products", TreeView1,
        [this] {
            return QZNodeFiller::Marked(*TV1ImageList)
                .AgentNode({mainConfig->currentUserId, mainConfig->currentParentId, mainConfig->currentUserPath,
                            mainConfig->currentUserRank, mainConfig->currentUserName});
        },
        [this](QTreeWidgetItem *root) {
            // 0 stands for the logged-in user, so the root's agents come first and the user's own
            // products follow them under the root.
            FillSubAgentsNode(root, 0);
            FillWithProducts(root, mainConfig->currentUserId);
        });
}

void TAssignProductsToAgentsForm::FillSubAgentsNode(QTreeWidgetItem *node, int parentId)
{
    const QZCatalogueLoader loader({mainConfig->currentUserId, false, true, true});
    // The products are grouped by agentId, so each agent node gets only its own leaves.
    const QZChildren<QZProductRow> products = loader.Products(&QZProductRow::agentId);
    const QZNodeFiller filler = QZNodeFiller::Marked(*TV1ImageList);
    // A parentId of 0 falls back to currentUserId; any other id is used as given.
    filler.FillAgents(node, parentId != 0 ? parentId : mainConfig->currentUserId, loader.Agents(),
                      filler.ProductLeaves(products));
}

void TAssignProductsToAgentsForm::FillWithProducts(QTreeWidgetItem *node, int agentId)
{
    const QZNodeFiller filler = QZNodeFiller::Marked(*TV1ImageList);
    for (const QZProductRow &row : QZProductsStore::OfAgent(agentId, false, true))
        node->addChild(filler.ProductNode(row));
}

void TAssignProductsToAgentsForm::QZDoDragDrop(int x, int y)
{
    QZGuard::RunVoid(scope + "QZDoDragDrop", [this, x, y] {
        QTreeWidgetItem *target = TreeView1->NodeAt({x, y});
        QTreeWidgetItem *dragged = TreeView1->Selected();
        if (!QZDropChecks::HasTarget(target) || !QZDropChecks::NotBelowDragged(dragged, target))
            return;
        const QZNodeInfo from = QZTreeView::Info(dragged);
        const QZNodeInfo to = QZTreeView::Info(target);
        if (from.IsTable("users")) {
            // An agent dropped on itself (the same id) is ignored.
            if (!QZDropChecks::OntoAgent(to) || !AllowMoveAgent(dragged, target) || from.id == to.id)
                return;
            if (MoveAgent({from.id, dragged->text(0)}, {to.id, target->text(0)}))
                MoveNode(dragged, target);
            // Runs whether or not MoveAgent wrote the rows.
            RebuildMainTrees();
        } else if (from.IsTable("products")) {
            // A product may only go to an agent that QZChecks::IsOwnAgent accepts.
            if (!QZDropChecks::OntoAgent(to, "Please drop over a \"Agent\" node.")
                || !QZChecks::IsOwnAgent(to.id, target->text(0)))
                return;
            if (MoveProduct(from.id, {to.id, target->text(0)}, dragged->text(0)))
                MoveNode(dragged, target);
            RebuildMainTrees();
        }
    });
}

bool TAssignProductsToAgentsForm::AllowMoveAgent(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // false is the fallback result the guard is given.
    return QZGuard::Run(scope + "AllowMoveAgent", false,
                        [dragged, target] { return QZDropChecks::AgentMayMove(dragged, target); });
}

bool TAssignProductsToAgentsForm::MoveAgent(const QZPaths::Parent &agent, const QZPaths::Parent &newParent)
{
    return MoveTreeRow(scope + "MoveAgent", [&] { QZPaths::MoveAgent(agent, newParent, false); });
}

bool TAssignProductsToAgentsForm::MoveProduct(int id, const QZPaths::Parent &agent, const QString &name)
{
    return MoveProductRow(scope + "MoveProduct", name, [id, &agent] {
        // The current user goes with the move, beside the product and the target agent.
        return QZPaths::MoveProductToAgent(id, agent, mainConfig->currentUserId);
    });
}
