#include "catalogue/QZChecksUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"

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
    return userId != 0 && user && user->rank == 0 && (!activeOnly || user->active == 1);
}

// ReadAdministrator for the logged-in user before a change: else the refusal (none when it is
// empty). A rank that could not be read is no refusal: the user is told what happened.
bool AdministratorRights(const QString &scope, bool activeOnly, const QString &refusal)
{
    bool allowed = false;
    try {
        allowed = ReadAdministrator(mainConfig->currentUserId, activeOnly, nullptr);
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        Prompt::ShowMessage("The database could not be reached, so your rights could not be checked.\n\n"
                            + QZGuard::MessageOf(error) + "\n\nNothing was changed. Please try again.");
        return false;
    }
    if (!allowed && !refusal.isEmpty())
        Prompt::ShowMessage(refusal);
    return allowed;
}
}

bool QZChecks::IsAdministrator()
{
    return QZGuard::Run("QZChecks::IsAdministrator", false,
                        [] { return ReadAdministrator(mainConfig->currentUserId, false, nullptr); });
}

bool QZChecks::IsActiveAdministratorFor(int userId, TADOConnection *connection)
{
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

bool QZChecks::IsOwnOrPublic(int productId)
{
    return IsOwnOrPublicFor(mainConfig->currentUserId, productId);
}

bool QZChecks::IsOwnOrPublicFor(int userId, int productId)
{
    return QZGuard::Run("QZChecks::IsOwnOrPublic", false, [userId, productId] {
        const auto product = QZProductsStore::Row(productId);
        return userId != 0 && product && (product->agentId == userId || product->isPublic == 1);
    });
}

bool QZChecks::MayModifyProduct(int productId)
{
    if (IsOwnOrPublic(productId))
        return true;
    Prompt::ShowMessage(productRightsMessage);
    return false;
}

bool QZChecks::IsOwnAgent(int agentId, const QString &name)
{
    const bool own = QZGuard::Run("QZChecks::IsOwnAgent", false, [agentId] {
        const auto agent = QZAgentsStore::Row(agentId);
        return mainConfig->currentUserId != 0 && agent
               && agent->path.split('/').contains(QString::number(mainConfig->currentUserId));
    });
    if (!own)
        Prompt::ShowMessage("Agent \"" + name + "\" is no longer one of your agents.");
    return own;
}

int QZChecks::GrantedRank(int parentId, bool administrator)
{
    const auto parent = QZAgentsStore::Row(parentId);
    return administrator && IsAdministrator() && parent && parent->rank == 0 ? 0 : 1;
}

int QZChecks::UpdatedRank(int agentId, bool administrator)
{
    const auto agent = QZAgentsStore::Row(agentId);
    if (!agent)
        return 1;
    if (agentId == mainConfig->rootUserId || agentId == mainConfig->currentUserId)
        return agent->rank;
    return GrantedRank(agent->parentId, administrator);
}

bool QZChecks::Write(const QString &scope, const std::function<void()> &write)
{
    return WriteChange(scope, QString(), write);
}

bool QZChecks::WriteChange(const QString &scope, const QString &partly, const std::function<void()> &change)
{
    return QZChange::Write(scope, partly, change);
}

bool QZChecks::WriteRow(const QString &scope, const QString &unmatched, const std::function<int()> &write)
{
    return Write(scope, [&] {
        if (write() == 0)
            throw Exception(unmatched);
    });
}

QString QZChecks::Gone(const QString &kind, int id)
{
    return QString("The %1 %2 no longer exists.").arg(kind).arg(id);
}
