#pragma once

#include <QList>
#include <QVariantHash>

// The update of an agent from the Agents page.
namespace QZAgentUpdate
{
// Under the locks of users and transactions: when rank makes him a User, the Administrators
// below him become Users first (those below a User are Users); then his row with rank and person,
// and the copy of his user name that each of his transactions keeps. Every statement writes the
// values given, so the same update again completes one that stopped (as does running it again
// when an answer was lost). The ids of the agents made Users. Failures raise.
QList<int> Write(int id, int rank, const QVariantHash &person);
}
