#pragma once

#include <QList>
#include <QString>
#include <QVariantHash>

// The changes of an agent's own row from the Agents page and the agents dialog. Each takes its
// locks, then looks at the agent again under them: one that is gone or no longer in the logged-in
// user's subtree, or (where the change is an edit) no longer active, is refused (EQZRefused,
// which says what changed, name being the agent as the window shows him) before anything is
// written. Failures raise.
namespace QZAgentUpdate
{
// Under the locks of users and transactions: his new user name must be free, and his rank one he
// may have: the seeded Administrator and the user himself keep the rank they have as stored
// now, an Administrator (0) goes only below an Administrator and from an Administrator. When rank
// makes him a User, the Administrators below him become Users first (those below a User are
// Users); then his row with rank and person, and the copy of his user name that each of his
// transactions keeps. Every statement writes the values given, so the same update again
// completes one that stopped (as does running it again when an answer was lost). The ids of the
// agents made Users.
QList<int> Write(int id, const QString &name, int rank, const QVariantHash &person);
// The password of an active agent, under the lock of users.
void SetPassword(int id, const QString &name, const QString &password);
// His row alone, in either state, under the lock of users.
void SetActive(int id, const QString &name, bool active);
// He and every agent below him, in either state, under the lock of users
// (QZAgentsStore::DeactivateSubtree).
void DeactivateSubtree(int id, const QString &name);
}
