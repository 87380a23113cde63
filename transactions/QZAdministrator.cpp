/*
 * Throws EQZRefused with the caller's text unless a user is logged in and his stored row, read
 * now, shows rank 0 and active 1.
 */
#include "transactions/QZAdministrator.h"

#include "catalogue/QZAgentsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZMainConfigUnit.h"

namespace QZAdministrator
{
void StillActive(const QString &refusal)
{
    const int userId = mainConfig->currentUserId;
    const std::optional<QZAgentRow> user = QZAgentsStore::Row(userId);
    if (userId == 0 || !user || user->rank != 0 || user->active != 1)
        throw EQZRefused(refusal);
}
}
