#pragma once

#include "foundation/QZGuard.h"

#include <QString>

#include <optional>

// What the user is told of failures: at most one message for one action of his (a click, a key,
// a menu), however many of its steps fail. The action ends when the event loop next runs.
namespace QZActionFailure
{
// Shows text unless a failure was told already during this action.
void Tell(const QString &text);
bool Told();
// Marks this action as told, after a message shown by other means has closed.
void MarkTold();

// The message of a failed read: "<what> could not be read from the database.\n\n<reason>\n\n
// Please try again.".
QString ReadFailure(const QString &what, const std::exception &error);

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
