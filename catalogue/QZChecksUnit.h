#pragma once

#include "foundation/QZActionFailureUnit.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class TADOConnection;

// Rights and ownership, read from the database at the moment of a change: the login state
// and the tree's payloads may be stale. A refusal shows its message.
class QZChecks
{
public:
    static const QString categoryRightsMessage;
    // The same refusal where a drag and drop moves categories.
    static const QString categoryMoveRightsMessage;
    // The refusal of the product editors and the images dialog.
    static const QString productRightsMessage;
    // What a change of a product whose row is gone is told. Inline, so that it is made before
    // the constants of every unit that includes this header and copies it.
    inline static const QString productGoneMessage =
        "The product no longer exists: it may have been finalized or deleted by another user.";
    // What a move of an agent or a category that failed after a write may have left.
    static const QString partlyMovedMessage;

    // A read of rights, ownership or ranks that a check needs before a change. When it fails,
    // the failure is logged under scope and told as a read ("Your rights could not be read from
    // the database.\n\n<the error's message>\n\nPlease try again."), and the answer is none: the
    // change stops, refused by nobody.
    template <typename Read>
    static auto RightsRead(const QString &scope, Read &&read) -> std::optional<decltype(read())>
    {
        return QZActionFailure::Needed(scope, "Your rights", std::forward<Read>(read));
    }

    // The logged-in user's rank as stored now is Administrator (0). Nobody logged in, or a
    // user whose row is gone, has no rank. Failures raise.
    static bool IsAdministrator();
    // The same, and his row is active as stored now. Failures raise.
    static bool IsActiveAdministrator();
    // The user userId is an Administrator and his row is active as stored now, read on the
    // connection given (a worker thread's own); false when it could not be read (logged).
    static bool IsActiveAdministratorFor(int userId, TADOConnection *connection);
    // The same for the logged-in user before a change: else the refusal is shown (none when it
    // is empty), or, when his row could not be read, RightsRead tells it, under scope.
    static bool ActiveAdministratorRights(const QString &scope, const QString &refusal);
    // IsAdministrator before a change, else the category rights message (or the one given); a
    // rank that could not be read is told as RightsRead tells it.
    static bool CategoryRights(const QString &refusal = categoryRightsMessage);
    // What refuses the user userId a change of the product as stored now: the product gone
    // message without its row, the product rights message when it is neither his own nor public
    // (nobody, 0, has no product); empty when nothing does. None when it could not be read (told
    // by RightsRead).
    static std::optional<QString> ProductRefusalFor(int userId, int productId);
    // ProductRefusalFor the logged-in user, shown; false when there is one or it could not be read.
    static bool MayModifyProduct(int productId);
    // The agent lies in the logged-in user's subtree (his path holds the user's id as a whole
    // segment; the user himself included); else "Agent \"<name>\" is no longer one of your agents.".
    // False too when he could not be read, told as RightsRead tells it (QZActionFailure::Told).
    static bool IsOwnAgent(int agentId, const QString &name);
    // The rank an agent below parentId may be given: Administrator (0) only when asked for and
    // both the logged-in user and the parent are Administrators as stored now; else User (1).
    // None when a rank could not be read (told by RightsRead).
    static std::optional<int> GrantedRank(int parentId, bool administrator);
    // The rank an update writes for the agent: the seeded Administrator and the user himself keep
    // the rank they have; another agent gets GrantedRank below his parent as stored now. None as
    // for GrantedRank.
    static std::optional<int> UpdatedRank(int agentId, bool administrator);
    // QZChange::Write for a change that has no text of its own for a stop after some of its writes.
    static bool Write(const QString &scope, const std::function<void()> &write);
    // Write for a statement that must match a row: when it matched none (write returns the rows
    // matched), the failure told is unmatched, which says which row is gone or changed.
    static bool WriteRow(const QString &scope, const QString &unmatched, const std::function<int()> &write);
    // A name looked up before a write is free (taken answers false); else clash is shown. False
    // too when the names could not be read (taken is none: that was told).
    static bool NameIsFree(const std::optional<bool> &taken, const QString &clash);
    // "The <kind> <id> no longer exists."
    static QString Gone(const QString &kind, int id);
};
