/*
 * Sends a sample message through SmtpRelay to a local SmtpPeer and checks what the peer received.
 * Failures are sorted into three kinds by the exception type the relay throws. Each case sets the
 * host, port and name server on the relay. A one-second timeout keeps the cases with a silent or
 * missing server short.
 */
#include "platform/mail/MailErrors.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpRelay.h"
#include "tests/support/SmtpPeer.h"

#include <QtTest>

#include <memory>

namespace
{
MailMessage Sample()
{
    MailMessage message;
    message.sender = "agent@agency.test";
    message.recipient = "office@maker.test";
    message.subject = QString("Offer \u2116 7");
    message.body = QString("Line one\nLine two \u20ac");
    return message;
}

SmtpRelay RelayTo(const QString &host, int port)
{
    SmtpRelay relay;
    relay.host = host;
    relay.hostPort = port;
    relay.client.heloName = "client.agency.test";
    relay.client.timeoutSeconds = 1;
    return relay;
}

enum class Failure { Reply, Socket, Other };

// What the relay throws, by kind.
Failure FailureOf(const SmtpRelay &relay)
{
    try {
        relay.Send(Sample());
    } catch (const ESmtpReplyError &) {
        return Failure::Reply;
    } catch (const ESocketError &) {
        return Failure::Socket;
    } catch (const Exception &) {
        return Failure::Other;
    }
    // Reached only when Send returns normally. The return after it only satisfies the return type.
    QTest::qFail("the message went out", __FILE__, __LINE__);
    return Failure::Other;
}
}

// Needed so that Failure can be a QTest data column.
Q_DECLARE_METATYPE(Failure)

class MailRelayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void DeliversToTheHostSet()
    {
        SmtpPeer peer(SmtpPeer::Mode::Accept);
        RelayTo("127.0.0.1", peer.Port()).Send(Sample());

        const QList<SmtpPeer::Mail> mails = peer.Received(1);
        QCOMPARE(mails.size(), 1);
        const SmtpPeer::Mail &mail = mails.first();
        QCOMPARE(mail.helo, QString("client.agency.test"));
        QCOMPARE(mail.envelopeFrom, QString("agent@agency.test"));
        QCOMPARE(mail.envelopeTo, QStringList({"office@maker.test"}));
        QCOMPARE(mail.headers.value("subject"), QString("Offer \u2116 7"));
        // The line feed in the sample body arrives as CRLF, and the subject's "№" comes back
        // decoded.
        QCOMPARE(mail.body, QString("Line one\r\nLine two \u20ac"));
    }

    void Failures_data()
    {
        QTest::addColumn<int>("mode");  // -1: no peer at all
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("nameServer");
        QTest::addColumn<Failure>("failure");

        QTest::newRow("5xx reply to the recipient")
            << int(SmtpPeer::Mode::RejectRecipients) << "127.0.0.1" << "" << Failure::Reply;
        QTest::newRow("server that never answers")
            << int(SmtpPeer::Mode::Silent) << "127.0.0.1" << "" << Failure::Socket;
        QTest::newRow("nothing listens") << -1 << "127.0.0.2" << "" << Failure::Socket;
        QTest::newRow("name server does not answer") << -1 << "" << "127.0.0.2" << Failure::Socket;
        QTest::newRow("name server cannot be found") << -1 << "" << "nameserver.invalid" << Failure::Socket;
        // A host containing a space and a slash fails as neither a reply error nor a socket error.
        QTest::newRow("host that is no host name") << -1 << "bad host/name" << "" << Failure::Other;
    }

    void Failures()
    {
        QFETCH(int, mode);
        QFETCH(QString, host);
        QFETCH(QString, nameServer);
        QFETCH(Failure, failure);

        std::unique_ptr<SmtpPeer> peer;
        // With no peer (mode -1), the relay aims at the default SMTP port of the given host.
        int port = 25;
        if (mode >= 0) {
            peer = std::make_unique<SmtpPeer>(SmtpPeer::Mode(mode));
            port = peer->Port();
        }
        SmtpRelay relay = RelayTo(host, port);
        relay.nameServer = nameServer;
        QCOMPARE(FailureOf(relay), failure);
        if (peer)
            QVERIFY(peer->Received().isEmpty());
    }
};

QTEST_MAIN(MailRelayTest)
#include "MailRelayTest.moc"
