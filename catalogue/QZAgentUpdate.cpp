/*
 * Changes an agent's own row. Each entry point locks its tables, then re-reads the agent through
 * QZParents::Agent before writing. Write runs inside QZChange::RunToEnd: it checks the rank,
 * clears pathless rows and checks the name is free. When he becomes a User it demotes the
 * Administrators below him, then updates his row and the username copied into his transactions.
 */
#include "catalogue/QZAgentUpdate.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZParentsUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"

namespace
{
// The rank may be written for the agent as stored now.
void MayHaveRank(const QZAgentRow &agent, int rank)
{
    // The root user and the current user may not change rank: a rank that differs from the stored
    // one means the row changed since the window read it.
    if (agent.id == mainConfig->rootUserId || agent.id == mainConfig->currentUserId) {
        if (agent.rank != rank)
            throw EQZRefused("Agent \"" + agent.username
                             + "\" has another rank now: it may have been changed by another user.");
        return;
    }
    // Only a move to Administrator (0) is checked against the parent; any other rank passes here
    // without a check.
    if (rank == 0)
        QZParents::TakesRank(QZParents::ParentOf(agent), rank);
}
}

QList<int> QZAgentUpdate::Write(int id, const QString &name, int rank, const QVariantHash &person)
{
    const QString username = person.value("username").toString();
    // Kept outside the lambda, so ids gathered by a run that is repeated are not added twice,
    // thanks to the contains check.
    QList<int> demoted;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks({"users", "transactions"});
        MayHaveRank(QZParents::Agent(id, name, true), rank);
        // As for a category: a row left without its path holds its name in the key.
        QZAgentsStore::DeletePathless();
        QZParents::NameFree(QZAgentsStore::NameExists(username, id), QZParents::UserNameTaken(username));
        // A rank above 0 makes him a User. The ids are read before DemoteAdministratorsBelow,
        // which would otherwise leave none to report.
        if (rank > 0) {
            for (const int below : QZAgentsStore::AdministratorsBelow(id))
                if (!demoted.contains(below))
                    demoted << below;
            QZAgentsStore::DemoteAdministratorsBelow(id);
        }
        QZAgentsStore::Update(id, rank, person);
        QZAgentsStore::RenameInTransactions(id, username);
    });
    return demoted;
}

void QZAgentUpdate::SetPassword(int id, const QString &name, const QString &password)
{
    // One check and one statement, with no RunToEnd around them.
    const QZTableLocks locks({"users"});
    QZParents::Agent(id, name, true);
    QZAgentsStore::SetPassword(id, password);
}

void QZAgentUpdate::SetActive(int id, const QString &name, bool active)
{
    const QZTableLocks locks({"users"});
    QZParents::Agent(id, name, false);
    QZAgentsStore::SetActive(id, active);
}

void QZAgentUpdate::DeactivateSubtree(int id, const QString &name)
{
    const QZTableLocks locks({"users"});
    QZParents::Agent(id, name, false);
    QZAgentsStore::DeactivateSubtree(id);
}
