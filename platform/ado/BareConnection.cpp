/*
 * Opens a client connection of its own with per-step time limits and the utf8mb4 character set,
 * then runs statements on it within a ServerWait and turns each result into rows of text or null
 * values. A failed open closes the handle before it throws; otherwise the destructor closes it.
 */
#include "platform/ado/BareConnection.h"

#include "platform/ado/ServerWait.h"
#include "platform/ado/SilentServers.h"
#include "platform/errors/Exception.h"

#include <QElapsedTimer>

#include <mysql.h>

#include <memory>

namespace
{
void Option(MYSQL *client, mysql_option option, unsigned int value)
{
    mysql_options(client, option, &value);
}

QString ErrorOf(MYSQL *client)
{
    return QString::fromUtf8(mysql_error(client));
}
}

BareConnection::BareConnection(const QString &host, int port, const QString &user, const QString &password,
                               int connectTimeout, int answerTimeout)
    : client(mysql_init(nullptr))
{
    if (!client)
        throw EOleException("The client library could not make a connection: it is out of memory.");
    // connectTimeout bounds taking and greeting the connection, and answerTimeout bounds each read
    // and write of an answer, both in seconds.
    Option(client, MYSQL_OPT_CONNECT_TIMEOUT, connectTimeout);
    Option(client, MYSQL_OPT_READ_TIMEOUT, answerTimeout);
    Option(client, MYSQL_OPT_WRITE_TIMEOUT, answerTimeout);
    mysql_options(client, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // ThrowOpenFailure counts a failure that came near the limit as no answer: with connectTimeout
    // 5, a failure after 4950 ms is ENoAnswer (at least 5000 minus 100), while one after 200 ms
    // keeps its own code.
    QElapsedTimer waited;
    waited.start();
    if (!mysql_real_connect(client, host.toUtf8().constData(), user.toUtf8().constData(),
                            password.toUtf8().constData(), nullptr, unsigned(port), nullptr, 0)) {
        // Message and code are read before mysql_close frees the handle they come from.
        const QString message = ErrorOf(client);
        const int code = int(mysql_errno(client));
        mysql_close(client);
        ThrowOpenFailure(message, code, waited.elapsed(), connectTimeout);
    }
}

BareConnection::~BareConnection()
{
    mysql_close(client);
}

QList<QVariantList> BareConnection::Run(const QString &sql, ServerWait &wait)
{
    const QByteArray text = sql.toUtf8();
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> result(nullptr, mysql_free_result);
    const bool answered = wait.Answered(client, [&] {
        if (mysql_real_query(client, text.constData(), text.size()) != 0)
            return false;
        result.reset(mysql_store_result(client));
        // A statement without columns stores no result and still counts as answered; a null result
        // where columns were expected counts as a failure.
        return result || mysql_field_count(client) == 0;
    });
    if (!answered)
        Fail();
    QList<QVariantList> rows;
    if (!result)
        return rows;
    const unsigned int fields = mysql_num_fields(result.get());
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long *lengths = mysql_fetch_lengths(result.get());
        QVariantList values;
        for (unsigned int field = 0; field < fields; ++field)
            values << (row[field] ? QVariant(QString::fromUtf8(row[field], qsizetype(lengths[field]))) : QVariant());
        rows << values;
    }
    return rows;
}

QString BareConnection::Quoted(const QString &text) const
{
    const QByteArray plain = text.toUtf8();
    // Escaping at most doubles each byte, plus room for a terminating zero; the buffer is then cut
    // to the length the call returns.
    QByteArray escaped(plain.size() * 2 + 1, Qt::Uninitialized);
    escaped.truncate(qsizetype(mysql_real_escape_string(client, escaped.data(), plain.constData(), plain.size())));
    return '\'' + QString::fromUtf8(escaped) + '\'';
}

void BareConnection::Fail() const
{
    ThrowFailure(ErrorOf(client), int(mysql_errno(client)));
}
