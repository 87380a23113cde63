/*
 * Checks rights, ownership and ranks against the rows as stored now, before a change.
 * ReadAdministrator is the common read behind the administrator checks. The public checks wrap
 * their reads in RightsRead, which yields an empty optional when the read failed and already told
 * the user. Callers treat that as "stop, nobody refused". Refusals are shown with
 * Prompt::ShowMessage. Write and WriteRow route changes through QZChange::Write.
 */
#include "catalogue/QZChecksUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"

// Texts shown when a check refuses.
const QString QZChecks::categoryRightsMessage =
    "You do not have the right to create, move, update, activate, deactivate or delete a \"Category\" node.\n\n"
    "Your rank is \"User\".\nOnly users with rank \"Administrator\" have the right to create, move, update, "
    "activate, deactivate or delete a \"Category\".";

const QString QZChecks::categoryMoveRightsMessage =
    "You do not have the right to create, move, update, activate, deactivate or delete \"Categories\".\n\n"
    "Your rank is \"User\".\nOnly users with rank \"Administrator\" have the right to create, move, update, "
    "activate, deactivate or delete \"Categories\".";

const QString QZChecks::productRightsMessage =
    "You cannot modify this product because is not assigned to you and is not public.";

const QString QZChecks::partlyMovedMessage =
    "The move may have been partly saved.\n\nPlease move it again to complete it.";

namespace
{
// The user is an Administrator as stored now, and active when activeOnly. Failures raise.
bool ReadAdministrator(int userId, bool activeOnly, TADOConnection *connection)
{
    const auto user = QZAgentsStore::Row(userId, connection);
    // The row is read before userId is tested. rank 0 is Administrator, and active must equal 1
    // only when activeOnly. For example, rank 0 with active 0 passes IsAdministrator but fails
    // IsActiveAdministrator.
    return userId != 0 && user && user->rank == 0 && (!activeOnly || user->active == 1);
}

// ReadAdministrator for the logged-in user before a change: else the refusal (none when it is
// empty). A rank that could not be read is no refusal: the user is told what happened.
bool AdministratorRights(const QString &scope, bool activeOnly, const QString &refusal)
{
    const auto allowed = QZChecks::RightsRead(
        scope, [activeOnly] { return ReadAdministrator(mainConfig->currentUserId, activeOnly, nullptr); });
    // An empty optional means the read failed and RightsRead already told it, so no refusal is
    // shown on top.
    if (!allowed)
        return false;
    if (!*allowed && !refusal.isEmpty())
        Prompt::ShowMessage(refusal);
    return *allowed;
}
}

bool QZChecks::IsAdministrator()
{
    return ReadAdministrator(mainConfig->currentUserId, false, nullptr);
}

bool QZChecks::IsActiveAdministrator()
{
    return ReadAdministrator(mainConfig->currentUserId, true, nullptr);
}

bool QZChecks::IsActiveAdministratorFor(int userId, TADOConnection *connection)
{
    // QZGuard::Run supplies false as the answer when the read fails, which the header says is
    // logged.
    return QZGuard::Run("QZChecks::IsActiveAdministrator", false,
                        [userId, connection] { return ReadAdministrator(userId, true, connection); });
}

bool QZChecks::ActiveAdministratorRights(const QString &scope, const QString &refusal)
{
    return AdministratorRights(scope, true, refusal);
}

bool QZChecks::CategoryRights(const QString &refusal)
{
    return AdministratorRights("QZChecks::CategoryRights", false, refusal);
}

std::optional<QString> QZChecks::ProductRefusalFor(int userId, int productId)
{
    return RightsRead("QZChecks::ProductRefusal", [userId, productId] {
        const auto product = QZProductsStore::Row(productId);
        // A missing row gives the gone message. Otherwise an empty string means allowed: the user
        // owns the product or it is public.
        if (!product)
            return productGoneMessage;
        return userId != 0 && (product->agentId == userId || product->isPublic == 1) ? QString()
                                                                                     : productRightsMessage;
    });
}

bool QZChecks::MayModifyProduct(int productId)
{
    const auto refusal = ProductRefusalFor(mainConfig->currentUserId, productId);
    // Three outcomes: an empty optional gives false with nothing shown here; a non-empty refusal
    // is shown and gives false; an empty one gives true.
    if (refusal && !refusal->isEmpty())
        Prompt::ShowMessage(*refusal);
    return refusal && refusal->isEmpty();
}

bool QZChecks::IsOwnAgent(int agentId, const QString &name)
{
    const auto own = RightsRead("QZChecks::IsOwnAgent", [agentId] {
        const auto agent = QZAgentsStore::Row(agentId);
        return mainConfig->currentUserId != 0 && agent
               && agent->path.split('/').contains(QString::number(mainConfig->currentUserId));
    });
    if (own && !*own)
        Prompt::ShowMessage("Agent \"" + name + "\" is no longer one of your agents.");
    // When the read failed nothing is shown here and value_or gives false.
    return own.value_or(false);
}

namespace
{
// GrantedRank's answer; failures raise.
int ReadGrantedRank(int parentId, bool administrator)
{
    const auto parent = QZAgentsStore::Row(parentId);
    // 0 only when all three hold. For example, an Administrator asking for an Administrator under
    // a parent of rank 1 gets 1.
    return administrator && QZChecks::IsAdministrator() && parent && parent->rank == 0 ? 0 : 1;
}
}

std::optional<int> QZChecks::GrantedRank(int parentId, bool administrator)
{
    return RightsRead("QZChecks::GrantedRank", [=] { return ReadGrantedRank(parentId, administrator); });
}

std::optional<int> QZChecks::UpdatedRank(int agentId, bool administrator)
{
    return RightsRead("QZChecks::UpdatedRank", [=] {
        const auto agent = QZAgentsStore::Row(agentId);
        // An agent whose row is gone gets 1.
        if (!agent)
            return 1;
        // The root user and the logged-in user keep their stored rank, so an update cannot change
        // either one's own rank.
        if (agentId == mainConfig->rootUserId || agentId == mainConfig->currentUserId)
            return agent->rank;
        return ReadGrantedRank(agent->parentId, administrator);
    });
}

bool QZChecks::Write(const QString &scope, const std::function<void()> &write)
{
    return QZChange::Write(scope, QString(), write);
}

bool QZChecks::WriteRow(const QString &scope, const QString &unmatched, const std::function<int()> &write)
{
    return Write(scope, [&] {
        // write returns the number of rows matched. A 0 becomes an Exception carrying unmatched,
        // thrown inside Write, so it is handled as a failed write under scope.
        if (write() == 0)
            throw Exception(unmatched);
    });
}

bool QZChecks::NameIsFree(const std::optional<bool> &taken, const QString &clash)
{
    // An empty taken means the lookup failed and was told already: false with no clash message.
    if (taken && *taken)
        Prompt::ShowMessage(clash);
    return taken && !*taken;
}

QString QZChecks::Gone(const QString &kind, int id)
{
    // Gone("category", 7) gives "The category 7 no longer exists.".
    return QString("The %1 %2 no longer exists.").arg(kind).arg(id);
}
