#pragma once

#include "foundation/QZGuard.h"

#include <QString>

#include <functional>
#include <optional>

// What the user is told of failures: one message for one action of his (a click, a key, a menu).
// An action stops at the failure it tells; what it still reads afterwards (the trees it rebuilds)
// fails silently. The action ends as ActionEnd says: when control is back in the event loop that
// dispatched it.
namespace QZActionFailure
{
// Shows text, and marks this action as told.
void Tell(const QString &text);
// A failure was told during this action.
bool Told();
// Marks this action as told, after a message shown by other means has closed.
void MarkTold();
// Runs work once this action is over, in the order given (ActionEnd::After).
void AfterAction(const std::function<void()> &work);

// The message of a failed read: "<what> could not be read from the database.\n\n<reason>\n\n
// Please try again.".
QString ReadFailure(const QString &what, const std::exception &error);
// A read that failed and left what it fills empty: logged under scope, and told as a read of
// what unless the action has told a failure already.
void ReadFailed(const QString &scope, const QString &what, const std::exception &error);

// A read that a check or an action needs before it goes on: a failure is logged under scope and
// told as a read of what, and the result is none, so that the caller stops instead of deciding
// on an answer it made up.
template <typename Read>
auto Needed(const QString &scope, const QString &what, Read &&read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        Tell(ReadFailure(what, error));
        return std::nullopt;
    }
}
}
