/*
 * Finds a domain's mail exchangers by asking one chosen name server. One deadline is shared
 * between resolving that server's own name and the MX query. Both waits run in a NestedWait, and a
 * wait that runs out aborts its request. An unresolved server or a failed query becomes
 * ESocketError.
 */
#include "platform/mail/MxLookup.h"

#include "platform/mail/MailErrors.h"
#include "platform/wait/NestedWait.h"

#include <QDnsLookup>
#include <QHostInfo>

#include <algorithm>

namespace
{
// The name server's IPv4 address; a name is resolved in the background, within the deadline,
// so that a resolver without an answer cannot hold the window.
QHostAddress NameServerAddress(const QString &nameServer, QDeadlineTimer deadline)
{
    QHostAddress address;
    // An IPv4 literal needs no lookup; an IPv6 literal is cleared and then looked up as a name.
    if (address.setAddress(nameServer) && address.protocol() == QAbstractSocket::IPv4Protocol)
        return address;
    address.clear();
    NestedWait wait(deadline);
    QObject context;
    const int id = QHostInfo::lookupHost(nameServer, &context, [&](const QHostInfo &info) {
        for (const QHostAddress &found : info.addresses())
            if (found.protocol() == QAbstractSocket::IPv4Protocol && address.isNull())
                address = found;
        wait.Done();
    });
    if (!wait.Run())
        QHostInfo::abortHostLookup(id);
    if (address.isNull())
        throw ESocketError("Cannot resolve the name server " + nameServer + ".");
    return address;
}
}

namespace MxLookup
{
QStringList Exchangers(const QString &domain, const QString &nameServer, int timeoutSeconds)
{
    // One limit for the whole look-up, the name server's own name included.
    const QDeadlineTimer deadline{std::chrono::seconds(timeoutSeconds)};
    QDnsLookup lookup(QDnsLookup::MX, domain, NameServerAddress(nameServer, deadline));
    NestedWait answering(deadline);
    QObject::connect(&lookup, &QDnsLookup::finished, [&answering] { answering.Done(); });
    lookup.lookup();
    // lookup() may have finished at once, in which case Run is skipped. An abort leaves the lookup
    // with an error, which the check below turns into ESocketError.
    if (!lookup.isFinished() && !answering.Run())
        lookup.abort();

    if (lookup.error() != QDnsLookup::NoError)
        throw ESocketError("The mail exchangers of " + domain + " cannot be looked up: " + lookup.errorString());
    QList<QDnsMailExchangeRecord> records = lookup.mailExchangeRecords();
    if (records.isEmpty())
        throw Exception("The domain " + domain + " has no mail exchanger.");
    // stable_sort keeps the server's order among equal preferences: preferences 10, 5, 10 give the
    // 5 first, then both 10s as listed.
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return a.preference() < b.preference();
    });
    QStringList exchangers;
    for (const QDnsMailExchangeRecord &record : records)
        exchangers << record.exchange();
    return exchangers;
}
}
