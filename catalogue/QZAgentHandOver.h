#pragma once

#include <QString>

// The deletion of an agent: all that was his goes to his parent, then his row goes.
namespace QZAgentHandOver
{
// Under the locks of users, products, contacts and transactions: his products (owner, then the
// paths below his), contacts and open transactions (with the parent's user name) go to the parent;
// his sub-agents hang below the parent and every path that held his segment loses it; his row is
// deleted last. Each statement hands over what is still his, so a stop leaves his row for the same
// deletion, run again, to complete what is left (so does running it again when an answer was
// lost). Finalized transactions keep his id and name. An agent gone, no longer the user's, active
// again or without his parent is refused (EQZRefused, told by name) before anything is written.
// Failures raise.
void DeleteAgent(int id, const QString &name);
}
