#pragma once

#include "platform/errors/Exception.h"

#include <QString>

class QSqlError;

// The failure of a server that took a connection or a statement and gave no answer within the
// limit, or dropped it meanwhile (the client's error 2013).
class ENoAnswer : public EOleException
{
public:
    using EOleException::EOleException;
};

// Throws message as the failure that the error of that number tells: ENoAnswer when the server
// gave no answer, else EOleException with the error's number.
[[noreturn]] void ThrowFailure(const QString &message, int code);
[[noreturn]] void ThrowFailure(const QString &message, const QSqlError &error);
// The same for a connection that could not be opened after waitedMs, with limitSeconds to wait for
// the server to take it: one that waited that whole limit got no answer, whatever the client's
// error says (a server that never takes the connection, or never greets it).
[[noreturn]] void ThrowOpenFailure(const QString &message, int code, qint64 waitedMs, int limitSeconds);
[[noreturn]] void ThrowOpenFailure(const QString &message, const QSqlError &error, qint64 waitedMs, int limitSeconds);

// The servers ("host:port") that the user's action found silent: a connection, a look at the
// sessions given up on or a new session got no answer there within its limit. On the window's
// thread the rest of the action fails at once on such a server, with the failure that found it
// silent, instead of waiting for it once more with every statement; once the action is over
// (ActionEnd), the server is tried again. Another thread holds no window: it is never told, and
// waits each time.
namespace SilentServers
{
void Found(const QString &server, const ENoAnswer &failure);
// Throws that failure (as one of a statement that was never sent) when this action found the
// server silent.
void Check(const QString &server);

// Runs work, which waits for the server, unless this action found it silent (Check); a silence
// that work meets (ENoAnswer) is Found.
template <typename Work>
auto Reach(const QString &server, Work &&work) -> decltype(work())
{
    Check(server);
    try {
        return work();
    } catch (const ENoAnswer &silent) {
        Found(server, silent);
        throw;
    }
}
}
