/*
 * Composes the message once and delivers it either to the set host or to the recipient's mail
 * exchangers in preference order.
 */
#include "platform/mail/SmtpRelay.h"

#include "platform/mail/MailErrors.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MxLookup.h"

namespace
{
const int smtpPort = 25;

QString DomainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf('@');
    const QString domain = at < 0 ? QString() : address.mid(at + 1);
    if (domain.isEmpty())
        throw Exception("The address " + address + " names no mail domain.");
    return domain;
}
}

void SmtpRelay::Send(const MailMessage &message) const
{
    const QByteArray data = message.Compose();
    if (!host.isEmpty()) {
        client.Send(host, hostPort, message.sender, message.recipient, data);
        return;
    }
    const QStringList exchangers =
        MxLookup::Exchangers(DomainOf(message.recipient), nameServer, client.timeoutSeconds);
    for (qsizetype i = 0; i < exchangers.size(); ++i) {
        try {
            client.Send(exchangers[i], smtpPort, message.sender, message.recipient, data);
            return;
        } catch (const ESocketError &) {
            if (i + 1 == exchangers.size())
                throw;
        }
    }
}
