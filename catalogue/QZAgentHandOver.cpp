#include "catalogue/QZAgentHandOver.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"
#include "platform/errors/Exception.h"

void QZAgentHandOver::DeleteAgent(int id)
{
    QZChange::RunToEnd([&](bool again) {
        const QZTableLocks locks({"users", "products", "contacts", "transactions"});
        const auto agent = QZAgentsStore::Row(id);
        // Run again, an agent who is gone was deleted by the run whose answer was lost.
        if (!agent && again)
            return;
        if (!agent)
            throw Exception(QZChecks::Gone("agent", id));
        if (agent->active == 1)
            throw Exception(QString("The agent %1 has been activated meanwhile.").arg(id));
        const auto parent = QZAgentsStore::Row(agent->parentId);
        if (!parent || parent->path.isEmpty())
            throw Exception(QZChecks::Gone("agent", agent->parentId));
        QZProductsStore::HandOver(id, parent->id);
        QZPaths::RewriteSubtree(QZPaths::Column::ProductAgents, id, parent->path);
        QZSql::Execute("UPDATE contacts SET agent_id=:p_agent_id1 WHERE agent_id=:p_agent_id2",
                       {{"p_agent_id1", parent->id}, {"p_agent_id2", id}});
        QZSql::Execute("UPDATE transactions SET agent_id=:p_agent_id1, agent_username=:p_agent_username "
                       "WHERE agent_id=:p_agent_id2 AND executed=0",
                       {{"p_agent_id1", parent->id}, {"p_agent_username", parent->username}, {"p_agent_id2", id}});
        QZAgentsStore::AdoptChildren(id, parent->id);
        QZPaths::RewriteSubtree(QZPaths::Column::Agents, id, parent->path, id);
        QZAgentsStore::Delete(id);
    });
}
