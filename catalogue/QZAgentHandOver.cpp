#include "catalogue/QZAgentHandOver.h"

#include "catalogue/QZProductsStore.h"
#include "foundation/QZSqlUnit.h"

QString QZAgentHandOver::PathWithout(const QString &path, int id)
{
    return QString(path).replace("/" + QString::number(id) + "/", "/");
}

void QZAgentHandOver::DeleteAgent(const QZAgentRow &agent, const QZAgentRow &parent)
{
    const QString newPath = PathWithout(agent.path, agent.id);
    QZProductsStore::HandOver(agent.id, parent.id);
    QZProductsStore::RewriteAgentPaths(agent.path, newPath);
    QZSql::Execute("UPDATE contacts SET agent_id=:p_agent_id1 WHERE agent_id=:p_agent_id2",
                   {{"p_agent_id1", parent.id}, {"p_agent_id2", agent.id}});
    QZSql::Execute("UPDATE transactions SET agent_id=:p_agent_id1, agent_username=:p_agent_username "
                   "WHERE agent_id=:p_agent_id2 AND executed=0",
                   {{"p_agent_id1", parent.id}, {"p_agent_username", parent.username}, {"p_agent_id2", agent.id}});
    QZAgentsStore::AdoptChildren(agent.id, parent.id);
    QZAgentsStore::RewritePaths(agent.path, newPath, agent.id);
    QZAgentsStore::Delete(agent.id);
}
