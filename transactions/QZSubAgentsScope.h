#pragma once

#include <QList>

#include <optional>

// An agent whose finalized transactions the window of sub agents' ones lists.
struct QZScopeAgent
{
    int id = 0;
    std::optional<int> active;   // none: the agent no longer exists
};

// Whose finalized transactions the "Sub Agents Finalized Transactions" window lists, and so
// changes: the logged-in agent's and those of every agent below him, and, for an
// Administrator, those of agents that no longer exist.
namespace QZSubAgentsScope
{
// Its agents in the window's order: the hierarchy, parents before children, then the agents
// that no longer exist, by id.
QList<QZScopeAgent> Agents();
// The agent's transactions are in it as users holds them now (read under the caller's lock of
// users, when he takes one).
bool Holds(int agentId);
}
