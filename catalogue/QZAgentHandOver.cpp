/*
 * Deletes an agent inside one QZChange::RunToEnd run. Under the table locks it checks the agent
 * again. It then moves his products and product paths, his contacts and his unexecuted
 * transactions to his parent. Last it re-parents his sub-agents, rewrites their paths and deletes
 * his row.
 */
#include "catalogue/QZAgentHandOver.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"

void QZAgentHandOver::DeleteAgent(int id, const QString &name)
{
    QZChange::RunToEnd([&](bool again) {
        const QZTableLocks locks({"users", "products", "contacts", "transactions"});
        // Run again, an agent who is gone was deleted by the run whose answer was lost.
        if (again && !QZAgentsStore::Row(id))
            return;
        const QZAgentRow agent = QZParents::Agent(id, name, false);
        // An active agent is refused here, before any statement writes.
        if (agent.active == 1)
            throw EQZRefused(QZParents::ActiveAgain("Agent", name) + "\n\nYou may delete only inactive agents.");
        const QZAgentRow parent = QZParents::ParentOf(agent);
        QZProductsStore::HandOver(id, parent.id);
        QZPaths::RewriteSubtree(QZPaths::Column::ProductAgents, id, parent.path);
        QZSql::Execute("UPDATE contacts SET agent_id=:p_agent_id1 WHERE agent_id=:p_agent_id2",
                       {{"p_agent_id1", parent.id}, {"p_agent_id2", id}});
        // Only rows with executed=0 move, and they take the parent's username as well as his id;
        // executed rows keep this agent's id and name.
        QZSql::Execute("UPDATE transactions SET agent_id=:p_agent_id1, agent_username=:p_agent_username "
                       "WHERE agent_id=:p_agent_id2 AND executed=0",
                       {{"p_agent_id1", parent.id}, {"p_agent_username", parent.username}, {"p_agent_id2", id}});
        QZAgentsStore::AdoptChildren(id, parent.id);
        QZPaths::RewriteSubtree(QZPaths::Column::Agents, id, parent.path, id);
        // Last, so a stopped run leaves his row in place; the repeat then finds it and hands over
        // whatever is still his.
        QZAgentsStore::Delete(id);
    });
}
