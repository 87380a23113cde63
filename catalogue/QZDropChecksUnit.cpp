/*
 * Guards that a drop handler runs one after another before it writes a move. Each answers true (or
 * a value) when the drop may go on; otherwise it shows one message and answers false (or nothing),
 * so the caller only has to return. In the form "condition || Refuse(...)", the message shows only
 * when the condition fails, because Refuse always answers false. AgentMayMove reads the stored
 * ranks through QZActionFailure::Needed. An empty answer from Needed means a read that could not
 * be made and was already told, so no refusal is added to it.
 */
#include "catalogue/QZDropChecksUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

namespace QZDropChecks
{
const QString dropOverItem = "Please drop over a valid \"Item\".";
const QString dragItem = "Please drag a valid \"Item\".";
const QString parentUnderChild = "You cannot move a parent under a child.";

namespace
{
const QString dropOverCategory = "Please drop over a \"Category\" node.";

bool Refuse(const QString &message)
{
    Prompt::ShowMessage(message);
    return false;
}

// A missing row counts as a User. Failures raise.
int StoredRank(int agentId)
{
    const auto agent = QZAgentsStore::Row(agentId);
    // A missing row gives 1, not 0, so a missing parent counts as a User. An Administrator dropped
    // on it is then refused rather than let through.
    return agent ? agent->rank : 1;
}

// An Administrator would come under a User, by the ranks as stored now. None when they could not
// be read (told).
std::optional<bool> AdministratorUnderUser(int agentId, int parentId)
{
    return QZActionFailure::Needed("QZDropChecks::AgentMayMove", "The ranks of the agents",
                                   [=] { return StoredRank(agentId) == 0 && StoredRank(parentId) != 0; });
}
}

bool HasTarget(const QTreeWidgetItem *target)
{
    return target || Refuse(dropOverItem);
}

bool DraggedItem(const QTreeWidgetItem *dragged)
{
    return (dragged && QZTreeView::Info(dragged).isItem == 1) || Refuse(dragItem);
}

bool NotBelowDragged(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target)
{
    return !QZTreeView::IsChildNode(dragged, target) || Refuse(parentUnderChild);
}

bool OntoAgent(const QZNodeInfo &target, const QString &refusal)
{
    return target.IsTable("users") || Refuse(refusal);
}

bool AgentMayMove(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target)
{
    if (!NotBelowDragged(dragged, target))
        return false;
    const QZNodeInfo from = QZTreeView::Info(dragged);
    const QZNodeInfo to = QZTreeView::Info(target);
    if (!QZChecks::IsOwnAgent(from.id, dragged->text(0)) || !QZChecks::IsOwnAgent(to.id, target->text(0)))
        return false;
    const auto refused = AdministratorUnderUser(from.id, to.id);
    // Only a read that answered true shows this refusal. An empty answer was already told by
    // Needed. Both cases end in false, but each shows only one message.
    if (refused && *refused)
        Refuse("You cannot move an user with rank \"Administrator\" under an user with rank \"User\".");
    return refused && !*refused;
}

std::optional<int> CategoryParent(const QZNodeInfo &target)
{
    if (!target.IsTable("categories")) {
        Refuse(dropOverCategory);
        return std::nullopt;
    }
    if (!QZChecks::CategoryRights(QZChecks::categoryMoveRightsMessage))
        return std::nullopt;
    // A categories node with isItem 1 is a real row and becomes the new parent. Any other node of
    // that table, such as its group node, gives 0, the top level.
    return target.isItem == 1 ? target.id : 0;
}

std::optional<int> ProductCategory(const QZNodeInfo &target)
{
    if (!target.IsTable("categories")) {
        Refuse(dropOverCategory);
        return std::nullopt;
    }
    if (target.isItem != 1) {
        Refuse(dropOverItem);
        return std::nullopt;
    }
    return target.id;
}
}
