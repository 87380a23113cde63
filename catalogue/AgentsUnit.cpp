/*
 * Runs the agents dialog: each non-spontaneous show rebuilds the tree from the logged-in user's
 * record and the loaded agents, and every close empties it. The actions work on the tree's
 * selection. Each checks ownership through QZChecks and writes through QZParents::Write, with
 * InitTree as that call's second callback. It then repaints or reshapes the affected nodes and,
 * for activation and deactivation, rebuilds the main form's tree. Every action body runs inside
 * QZGuard::RunVoid under a name built from scope.
 */
#include "catalogue/AgentsUnit.h"

#include "catalogue/QZAgentHandOver.h"
#include "catalogue/QZAgentUpdate.h"
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZDialogTreeUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZParentsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QShortcut>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>


TAgentsForm *AgentsForm = nullptr;

namespace
{
// Prefix for the names given to the guard and to the tree-reading and writing helpers.
const QString scope = "TAgentsForm::";

// Picture indices passed to the image list; index 2 is not used here.
enum Picture { Administrator = 0, InactiveAdministrator = 1, User = 3, InactiveUser = 4 };

// Rank 0 takes the administrator pictures; every other rank takes the user ones.
int PictureOf(int rank, bool active)
{
    if (rank == 0)
        return active ? Administrator : InactiveAdministrator;
    return active ? User : InactiveUser;
}

// Given to QZParents::Write with the delete; deactivation passes PartlyDeactivated the same way,
// and activation passes an empty string.
QString PartlyDeleted(const QString &name)
{
    return "Agent \"" + name + "\" may have been partly deleted: some of what was his may be his parent's "
           "already.\n\nPlease delete him again to complete it.";
}

QString PartlyDeactivated(const QString &name)
{
    return "Agent \"" + name + "\" and the agents below him may have been partly deactivated.\n\nPlease "
           "deactivate him again to complete it.";
}

QString DeleteQuestion(const QString &name)
{
    return "You choose to delete agent \"" + name
           + "\".\n\nAll his \"Sub Agents\" and \"Products\" will be assigned it to his parent.\nNo deleted data "
             "can be retrieved.\n\nDo you want to continue?\nClick \"No\" to stop the delete process.";
}
}

TAgentsForm::TAgentsForm(QWidget *parent)
    : QZStateTreeDialog("AgentsForm", "Activate / Deactivate / Delete Agents", QZPictures::AgentStates(), parent)
{
    // Escape closes whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WidgetWithChildrenShortcut lets the shortcut fire while the focus is anywhere inside the
    // dialog.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);

    connect(Activate1, &QAction::triggered, this, &TAgentsForm::ActivateAgents);
    connect(Deactivate1, &QAction::triggered, this, &TAgentsForm::DeactivateAgents);
    connect(Delete1, &QAction::triggered, this, &TAgentsForm::DeleteAgent);
    connect(SelectAll1, &QAction::triggered, this, &TAgentsForm::SelectAll);
    // Refresh rebuilds the tree just as a new showing does.
    connect(Refresh1, &QAction::triggered, this, &TAgentsForm::InitTree);
}

void TAgentsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (a restore) are no new showing.
    if (!event->spontaneous())
        InitTree();
}

void TAgentsForm::done(int result)
{
    // The tree is cleared before QDialog::done closes the dialog.
    ClearTree();
    QDialog::done(result);
}

void TAgentsForm::Paint(QTreeWidgetItem *node, bool active) const
{
    // The rank stored in the node's info picks the picture, and the same index is given for both
    // of Icon's arguments.
    const int picture = PictureOf(QZTreeView::Info(node).rank, active);
    ShowState(node, active, TV1ImageList->Icon(picture, picture));
}

QZNodeFiller TAgentsForm::Filler() const
{
    // Filled nodes get their pictures from the same PictureOf that Paint uses.
    return {*TV1ImageList, PictureOf};
}

void TAgentsForm::InitTree()
{
    // Nobody logged in has no agents to see.
    if (mainConfig->currentUserId == 0) {
        ClearTree();
        return;
    }
    // The first callback builds the root node from the logged-in user's own record in mainConfig;
    // the second fills in the agents below him.
    QZDialogTree::Read(
        scope + "InitTree", "The agents", TreeView1,
        [this] {
            return Filler().AgentNode({mainConfig->currentUserId, mainConfig->currentParentId,
                                       mainConfig->currentUserPath, mainConfig->currentUserRank,
                                       mainConfig->currentUserName});
        },
        [this](QTreeWidgetItem *root) { FillSubAgentsNode(root, mainConfig->currentUserId); });
}

void TAgentsForm::FillSubAgentsNode(QTreeWidgetItem *node, int parentId)
{
    QZCatalogueFilter filter;
    // Inactive agents are loaded as well, so they can be shown and activated.
    filter.activeOnly = false;
    Filler().FillAgents(node, parentId != 0 ? parentId : mainConfig->currentUserId, QZCatalogueLoader(filter).Agents());
}

void TAgentsForm::SelectAll()
{
    QZGuard::RunVoid(scope + "SelectAll", [this] {
        // Clearing first leaves exactly the listed nodes selected.
        TreeView1->clearSelection();
        for (QTreeWidgetItem *node : TreeView1->Nodes())
            node->setSelected(true);
    });
}

void TAgentsForm::ActivateAgents()
{
    QZGuard::RunVoid(scope + "ActivateAgents", [this] {
        for (QTreeWidgetItem *node : TreeView1->Selection()) {
            const QZNodeInfo info = QZTreeView::Info(node);
            // A failed ownership check stops the whole action when QZActionFailure::Told() holds;
            // otherwise it only skips this node.
            if (!QZChecks::IsOwnAgent(info.id, node->text(0))) {
                if (QZActionFailure::Told())
                    return;
                continue;
            }
            // A failed write ends the loop, so the nodes after it keep their old state, while the
            // nodes already done stay repainted.
            if (!QZParents::Write(
                    scope + "ActivateAgents", QString(),
                    [&info, node] { QZAgentUpdate::SetActive(info.id, node->text(0), true); }, [this] { InitTree(); }))
                return;
            Paint(node, true);
        }
        // The view is repainted once after the loop, then the main form's tree is rebuilt to
        // match.
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
    });
}

void TAgentsForm::DeactivateAgents()
{
    QZGuard::RunVoid(scope + "DeactivateAgents", [this] {
        const QList<QTreeWidgetItem *> selected = TreeView1->Selection();
        // Unlike activation, an empty selection here gets a message.
        if (selected.isEmpty()) {
            Prompt::ShowMessage("Please select at least an \"Agent\" from tree.");
            return;
        }
        for (QTreeWidgetItem *node : selected) {
            const QZNodeInfo info = QZTreeView::Info(node);
            // The logged-in user's own node is never deactivated.
            if (info.id == mainConfig->currentUserId)
                continue;
            if (!QZChecks::IsOwnAgent(info.id, node->text(0))) {
                if (QZActionFailure::Told())
                    return;
                continue;
            }
            if (!QZParents::Write(scope + "DeactivateAgents", PartlyDeactivated(node->text(0)),
                                  [&info, node] { QZAgentUpdate::DeactivateSubtree(info.id, node->text(0)); },
                                  [this] { InitTree(); }))
                return;
            // The agents below him are inactive now as well.
            for (QTreeWidgetItemIterator it(node); *it && (*it == node || QZTreeView::IsChildNode(node, *it)); ++it)
                Paint(*it, false);
        }
        TreeView1->viewport()->update();
        mainFormDomusterra->InitMainTree();
    });
}

void TAgentsForm::DeleteAgent()
{
    QZGuard::RunVoid(scope + "DeleteAgent", [this] {
        const QList<QTreeWidgetItem *> selected = TreeView1->Selection();
        // Exactly one node must be selected; more than one and none each get their own message.
        if (selected.size() > 1) {
            Prompt::ShowMessage("You cannot delete more than one \"Agent\" at a time.");
            return;
        }
        if (selected.isEmpty()) {
            Prompt::ShowMessage("Please select an inactive \"Agent\".");
            return;
        }
        const QTreeWidgetItem *node = selected.first();
        const int id = QZTreeView::Info(node).id;
        if (id == mainConfig->currentUserId) {
            Prompt::ShowMessage("You cannot delete your own account.");
            return;
        }
        // An empty result ends the action with no message from this code; a true one is refused,
        // with InitTree as the refresh.
        const auto active = mainFormDomusterra->IsUserActive(id);
        if (!active)
            return;
        if (*active) {
            RefuseActive(node, "Agent", "In order to delete an user you have to deactivate it first.",
                         [this] { InitTree(); });
            return;
        }
        if (Prompt::YesNo(DeleteQuestion(node->text(0)), "Confirmation!") != Prompt::Answer::Yes)
            return;
        // Ownership is checked only after the confirmation. The agent and his parent are then read
        // again, so the delete works on current rows.
        if (!QZChecks::IsOwnAgent(id, node->text(0)))
            return;
        const auto rows = QZActionFailure::Needed(scope + "DeleteAgent", "The agent and his parent", [id] {
            const auto agent = QZAgentsStore::Row(id);
            return std::pair(agent, agent ? QZAgentsStore::Row(agent->parentId) : std::nullopt);
        });
        if (!rows)
            return;
        const auto &[agent, parent] = *rows;
        // The id reported as gone is the agent's own when his row is missing, else his parent's.
        if (!agent || !parent) {
            // His sub-agents and products would have nobody to go to. The refusal is the action's
            // one message: a tree that cannot be read again adds none.
            QZActionFailure::Tell("Agent \"" + node->text(0) + "\" was not deleted.\n\n"
                                  + QZChecks::Gone("agent", agent ? agent->parentId : id));
            InitTree();
            return;
        }
        // Activated since the first look.
        if (agent->active == 1) {
            RefuseActive(node, "Agent", "You may delete only inactive agents.\nPlease select an inactive \"Agent\".",
                         [this] { InitTree(); });
            return;
        }
        // Copied into a local that the write's callback captures by reference.
        const QString name = node->text(0);
        if (!QZParents::Write(scope + "DeleteAgent", PartlyDeleted(name),
                              [id, &name] { QZAgentHandOver::DeleteAgent(id, name); }, [this] { InitTree(); }))
            return;
        // DeleteAgentNode works on the current selection, which is still this agent's node, and
        // hands its children to the parent node.
        DeleteAgentNode();
        TreeView1->viewport()->update();
    });
}

void TAgentsForm::DeleteAgentNode()
{
    QZGuard::RunVoid(scope + "DeleteAgentNode", [this] {
        // value(0) gives null for an empty selection; the root has no parent and is left in place.
        QTreeWidgetItem *node = TreeView1->Selection().value(0);
        QTreeWidgetItem *parent = node ? node->parent() : nullptr;
        if (!parent)
            return;
        // child(0) is taken each time because each move takes the first child out of this node.
        while (node->childCount() > 0)
            TreeView1->MoveNode(node->child(0), parent);
        // Deleting a QTreeWidgetItem takes it out of its tree.
        delete node;
    });
}

void TAgentsForm::ClearTree()
{
    QZGuard::RunVoid(scope + "ClearTree", [this] { TreeView1->clear(); });
}
