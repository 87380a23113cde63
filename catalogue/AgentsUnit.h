#pragma once

#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZStateTreeDialog.h"

class QTreeWidgetItem;

// "Activate / Deactivate / Delete Agents": every agent below the logged-in user, inactive ones
// too. Activates agents one row at a time, deactivates an agent with his whole subtree and
// deletes an inactive agent, whose sub-agents, products, contacts and open transactions go to
// his parent.
class TAgentsForm : public QZStateTreeDialog
{
    Q_OBJECT

public:
    explicit TAgentsForm(QWidget *parent = nullptr);

    void InitTree();
    // The agents below parentId (0: the logged-in user), each with his own below him. Failures
    // raise: the tree's reading tells them.
    void FillSubAgentsNode(QTreeWidgetItem *node, int parentId);
    // Every node, the root and the collapsed ones included.
    void SelectAll();
    void ActivateAgents();
    void DeactivateAgents();
    void DeleteAgent();
    // The selected node's children become the last children of its parent node; then it goes.
    void DeleteAgentNode();
    void ClearTree();

    // Every way of closing ends here: the tree is emptied.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // An agent's node shows him in that state, with the picture of his rank.
    void Paint(QTreeWidgetItem *node, bool active) const;
    // Nodes with the dialog's pictures.
    QZNodeFiller Filler() const;
};

// Made at start-up; lives until exit.
extern TAgentsForm *AgentsForm;
