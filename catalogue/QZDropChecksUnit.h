#pragma once

#include <QString>

#include <optional>

class QTreeWidgetItem;
struct QZNodeInfo;

// The refusals that the catalogue's trees share when a node is dropped on another. Each check
// shows its refusal and answers false (or nothing); ranks and agents are read as stored now, and
// a read that fails is told as such instead of a refusal.
namespace QZDropChecks
{
extern const QString dropOverItem;
extern const QString dragItem;
extern const QString parentUnderChild;

// There is a node at the drop point.
bool HasTarget(const QTreeWidgetItem *target);
// The dragged node stands for a row.
bool DraggedItem(const QTreeWidgetItem *dragged);
// The target does not lie below the dragged node.
bool NotBelowDragged(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target);
// The target is an agent; refusal is the tree's own text.
bool OntoAgent(const QZNodeInfo &target, const QString &refusal = "Please drop over an \"Agent\" node.");
// NotBelowDragged, both agents still in the user's subtree, and no Administrator under a User;
// false too when an agent or a rank could not be read (told).
bool AgentMayMove(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target);
// A category dropped on a category or on the categories' top node, by an Administrator: its new
// parent id, 0 the top level.
std::optional<int> CategoryParent(const QZNodeInfo &target);
// A product dropped on a category: the category's id.
std::optional<int> ProductCategory(const QZNodeInfo &target);
}
