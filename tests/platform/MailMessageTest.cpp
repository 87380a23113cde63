/*
 * Tests MailMessage::Compose, which turns sender, recipient, reply-to list, subject, body and mail
 * agent into the bytes of a message. The helpers split the output at its first empty line (CRLF
 * CRLF) into head and body, and decode the subject's base64 encoded words. Checks therefore
 * compare decoded text and never one exact encoding. The cases cover the header fields, CRLF
 * endings and line length, subject and body round trips, and refusing line breaks inside header
 * fields.
 */
#include "platform/errors/Exception.h"
#include "platform/mail/MailMessage.h"

#include <QRegularExpression>
#include <QtTest>

namespace
{
MailMessage Sample()
{
    MailMessage message;
    message.sender = "agent@agency.test";
    message.recipient = "office@maker.test";
    message.subject = "A request";
    message.body = "Hello";
    return message;
}

// HeadOf keeps the head up to and including its last CRLF. BodyOf skips the four-byte separator.
QByteArray HeadOf(const QByteArray &data) { return data.left(data.indexOf("\r\n\r\n") + 2); }
QByteArray BodyOf(const QByteArray &data) { return data.mid(data.indexOf("\r\n\r\n") + 4); }

QString DecodedSubject(const QByteArray &data)
{
    // Only UTF-8 "B" encoded words are taken. Their decoded bytes are joined before being read as
    // UTF-8, so the result does not depend on where the words break.
    static const QRegularExpression word("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=");
    const QByteArray head = HeadOf(data);
    // Starting two bytes past the match leaves "Subject: " at the start of the first line.
    // Following lines that begin with a space are folded parts of the same header.
    const QList<QByteArray> lines = head.mid(head.indexOf("\r\nSubject: ") + 2).split('\n');
    QString folded = QString::fromLatin1(lines.first());
    for (qsizetype i = 1; i < lines.size() && lines[i].startsWith(' '); ++i)
        folded += QString::fromLatin1(lines[i]);
    QByteArray bytes;
    for (const auto &match : word.globalMatch(folded))
        bytes += QByteArray::fromBase64(match.captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}
}

class MailMessageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void Headers()
    {
        MailMessage message = Sample();
        message.replyTo = QStringList({"one@agency.test", "two@agency.test"});
        message.mailAgent = "Test Agent";
        const QByteArray head = HeadOf(message.Compose());
        QVERIFY(head.startsWith("Date: "));
        QVERIFY(head.contains("\r\nFrom: agent@agency.test\r\n"));
        QVERIFY(head.contains("\r\nTo: office@maker.test\r\n"));
        QVERIFY(head.contains("\r\nReply-To: one@agency.test, two@agency.test\r\n"));
        QVERIFY(head.contains("\r\nX-Mailer: Test Agent\r\n"));
        QVERIFY(head.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
        QVERIFY(head.contains("\r\nContent-Transfer-Encoding: base64\r\n"));
    }

    void NoReplyToWithoutAddresses()
    {
        QVERIFY(!Sample().Compose().contains("Reply-To:"));
    }

    void EveryLineEndsInCrLfAndIsShort()
    {
        MailMessage message = Sample();
        // 300 two-byte letters and a 3000-character line force both the subject and the body to be
        // split over many lines.
        message.subject = QString(300, QChar(0x00e9)) + "x";
        message.body = QString(3000, 'a') + "\n" + QString(10, 'b');
        const QByteArray data = message.Compose();
        const QList<QByteArray> lines = data.split('\n');
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
            // 78 characters plus the '\r' that stays on each piece after splitting on '\n'. The
            // empty last piece shows the data itself ends in CRLF.
            QVERIFY2(lines[i].size() <= 78 + 1, lines[i].constData());
        }
    }

    void Subject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::newRow("plain") << "A request";
        QTest::newRow("accented") << QString("Cerere pentru re\u021bea \u0219i \u00eemprumut");
        // 120 three-byte euro signs are too many for one encoded word, so the subject must be
        // split, and each break must fall between characters.
        QTest::newRow("long, split between characters") << QString(120, QChar(0x20AC)) + " and more";
        QTest::newRow("outside the basic plane") << QString::fromUtf8("house \xF0\x9F\x8F\xA0 for sale");
    }

    void Subject()
    {
        QFETCH(QString, subject);
        MailMessage message = Sample();
        message.subject = subject;
        QCOMPARE(DecodedSubject(message.Compose()), subject);
    }

    void Body_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        QTest::newRow("line feeds become CRLF") << "one\ntwo" << "one\r\ntwo";
        // A lone CR becomes CRLF, and an existing CRLF is not doubled.
        QTest::newRow("CRLF and CR stay single") << "one\r\ntwo\rthree" << "one\r\ntwo\r\nthree";
        QTest::newRow("non-ASCII") << QString("pre\u021b: 100 \u20ac") << QString("pre\u021b: 100 \u20ac");
        QTest::newRow("a dot line") << "first\n.\nlast" << "first\r\n.\r\nlast";
    }

    void Body()
    {
        QFETCH(QString, body);
        QFETCH(QString, sent);
        MailMessage message = Sample();
        message.body = body;
        // QByteArray::fromBase64 skips the CRLF breaks between encoded lines by default, so the
        // whole body decodes in one call.
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(BodyOf(message.Compose()))), sent);
    }

    void LineBreakInAHeaderIsRefused_data()
    {
        // Picks which field the switch below fills with a line break.
        QTest::addColumn<int>("field");
        QTest::newRow("sender") << 0;
        QTest::newRow("recipient") << 1;
        QTest::newRow("reply-to") << 2;
        QTest::newRow("subject") << 3;
        QTest::newRow("mail agent") << 4;
    }

    void LineBreakInAHeaderIsRefused()
    {
        QFETCH(int, field);
        MailMessage message = Sample();
        const QString injected = "x@y.test\r\nBcc: victim@else.test";
        switch (field) {
        case 0: message.sender = injected; break;
        case 1: message.recipient = injected; break;
        case 2: message.replyTo = QStringList({injected}); break;
        // A bare line feed, without CR, must be refused as well.
        case 3: message.subject = "Hi\nBcc: victim@else.test"; break;
        default: message.mailAgent = injected; break;
        }
        QVERIFY_THROWS_EXCEPTION(Exception, message.Compose());
    }
};

QTEST_MAIN(MailMessageTest)
#include "MailMessageTest.moc"
