#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class ServerWait;
struct st_mysql;

// A connection of the client library's own, below no SQL driver, for a look at the server sessions
// given up on. The driver's open sends statements of its own (the character set, a check of
// prepared statements), each of which waits the whole limit for its answer where no deadline
// reaches it; here the character set travels with the answer to the greeting, and every statement
// is the look's own, sent within its wait for the server.
class BareConnection
{
public:
    // Connects to host:port, waiting connectTimeout seconds at most for the server to take and
    // greet the connection, and answerTimeout seconds for each answer. Throws the failure
    // (ThrowOpenFailure), with the server's message.
    BareConnection(const QString &host, int port, const QString &user, const QString &password, int connectTimeout,
                   int answerTimeout);
    ~BareConnection();
    BareConnection(const BareConnection &) = delete;
    BareConnection &operator=(const BareConnection &) = delete;

    // Sends sql within wait and gives its rows (none for a statement without), each value a text
    // or null. Throws the failure (ThrowFailure) with the server's message; what wait throws.
    QList<QVariantList> Run(const QString &sql, ServerWait &wait);
    // text as a quoted literal of the connection's character set.
    QString Quoted(const QString &text) const;

private:
    [[noreturn]] void Fail() const;

    st_mysql *client;
};
