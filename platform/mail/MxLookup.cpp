#include "platform/mail/MxLookup.h"

#include "platform/mail/MailErrors.h"

#include <QDnsLookup>
#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>

#include <algorithm>

namespace
{
QHostAddress NameServerAddress(const QString &nameServer)
{
    for (const QHostAddress &address : QHostInfo::fromName(nameServer).addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    throw ESocketError("Cannot resolve the name server " + nameServer + ".");
}
}

namespace MxLookup
{
QStringList Exchangers(const QString &domain, const QString &nameServer, int timeoutSeconds)
{
    QDnsLookup lookup(QDnsLookup::MX, domain, NameServerAddress(nameServer));
    QEventLoop loop;
    QObject::connect(&lookup, &QDnsLookup::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutSeconds * 1000, &loop, [&lookup] { lookup.abort(); });
    lookup.lookup();
    if (!lookup.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (lookup.error() != QDnsLookup::NoError)
        throw ESocketError("The mail exchangers of " + domain + " cannot be looked up: " + lookup.errorString());
    QList<QDnsMailExchangeRecord> records = lookup.mailExchangeRecords();
    if (records.isEmpty())
        throw Exception("The domain " + domain + " has no mail exchanger.");
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return a.preference() < b.preference();
    });
    QStringList exchangers;
    for (const QDnsMailExchangeRecord &record : records)
        exchangers << record.exchange();
    return exchangers;
}
}
