#pragma once

#include "catalogue/QZAgentsStore.h"

// The deletion of an agent: all that was his goes to his parent, then his row goes.
namespace QZAgentHandOver
{
// The agent's path without his own segment: the path his subtree moves up to.
QString PathWithout(const QString &path, int id);

// His products (owner, then agent paths), contacts and open transactions (with the parent's user
// name) go to the parent; his sub-agents hang below the parent and every path below his loses his
// segment; his row is deleted last. The steps run one after another (the tables know no
// transactions): his row keeps its path until the end, so that after a failure the same deletion,
// run again, completes what is left. Finalized transactions keep his id and name. Failures raise.
void DeleteAgent(const QZAgentRow &agent, const QZAgentRow &parent);
}
