/*
 * Drives the send-request form end to end against a loopback SMTP peer and checks what reaches the
 * wire, what the user is told and what stays in the fields. Each test builds a fresh World, which
 * writes the mail settings first and creates the form afterwards. The test then fills the four
 * fields, clicks the send button and inspects the peer, the scripted prompt and the captured log.
 * A successful send or a close hides the form and empties it. A refused or failed send keeps the
 * form open with the text as typed.
 */
#include "foundation/QZDebugUnit.h"
#include "foundation/SendMeYourRequestUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SmtpPeer.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Expected prompt texts, compared verbatim with what ScriptedPrompt records, so they must match
// the form's strings character for character.
const QString addressRefusal = "Please insert a valid e-mail address in field \"From:\" or \"Replay To:\".";
const QString subjectRefusal = "Please insert a valid subject.";
const QString messageRefusal = "Please insert a valid message.";
const QString sendFailure = "Unable to send e-mail.";

// A private world whose mail goes to a loopback SMTP peer.
struct World
{
    // The settings are written before the form is created because ShowsTheRecipient reads Label1
    // straight after construction, with no other call in between.
    explicit World(SmtpPeer::Mode mode = SmtpPeer::Mode::Accept) : peer(mode)
    {
        env.SetSetting("mail/mailbox", "office@maker.test");
        env.SetSetting("mail/helo", "client.agency.test");
        env.SetSetting("mail/smtp_host", "127.0.0.1");
        // The form's SMTP port comes from the peer, so each World's mail reaches only its own
        // listener.
        env.SetSetting("mail/smtp_port", peer.Port());
        form = std::make_unique<TSendMeYourRequestForm>();
    }

    void Fill(const QString &from, const QString &replyTo, const QString &subject, const QString &message)
    {
        // The form is shown first, so a later isVisible() of false means the form hid itself.
        form->show();
        form->Edit1->setText(from);
        form->Edit2->setText(replyTo);
        form->Edit3->setText(subject);
        form->Memo1->setPlainText(message);
    }

    // A real mouse click on BitBtn2, so the send runs through the button's own click handling.
    void Send() { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }

    QStringList Fields() const
    {
        // Same order as Fill's arguments (From, Reply To, Subject, Message), so tests can compare
        // against the values they typed.
        return {form->Edit1->text(), form->Edit2->text(), form->Edit3->text(), form->Memo1->toPlainText()};
    }

    // Declared in this order, the settings and the peer exist before the form and are destroyed
    // after it.
    TestEnvironment env;
    SmtpPeer peer;
    // Records the form's message-box requests instead of showing them, and LogCapture collects log
    // lines while the World lives.
    ScriptedPrompt prompt;
    LogCapture log;
    std::unique_ptr<TSendMeYourRequestForm> form;
};
}

class SendMeYourRequestFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Creates the shared debug object only if none exists yet, once for the whole run.
        if (!dbg)
            dbg = new QZDebug;
    }

    void ShowsTheRecipient()
    {
        World world;
        QCOMPARE(world.form->Label1->text(), QString("To: office@maker.test"));
        QCOMPARE(world.form->windowTitle(), QString("Send Me Your Request"));
    }

    void SendsEnvelopeAndHeadersThenClosesEmpty()
    {
        World world;
        world.Fill("  agent@agency.test ", "desk@agency.test", "  Request about a flat  ",
                   "\n  Hello,\nplease call me.  \n\n");
        world.Send();

        QVERIFY(world.prompt.requests.isEmpty());
        QVERIFY(!world.form->isVisible());
        const QList<SmtpPeer::Mail> mails = world.peer.Received(1);
        QCOMPARE(mails.size(), 1);
        const SmtpPeer::Mail &mail = mails.first();
        QCOMPARE(mail.helo, QString("client.agency.test"));
        QCOMPARE(mail.envelopeFrom, QString("agent@agency.test"));
        QCOMPARE(mail.envelopeTo, QStringList({"office@maker.test"}));
        QCOMPARE(mail.headers.value("from"), QString("agent@agency.test"));
        QCOMPARE(mail.headers.value("to"), QString("office@maker.test"));
        QCOMPARE(mail.headers.value("reply-to"), QString("desk@agency.test"));
        QCOMPARE(mail.headers.value("subject"), QString("Request about a flat"));
        QCOMPARE(mail.headers.value("x-mailer"), QString("Velmora Redezirivu Domusterra Mail Agent"));
        QCOMPARE(mail.body, QString("Hello,\r\nplease call me."));

        // Shown again so the field check proves the form was emptied, not only hidden.
        world.form->show();
        QCOMPARE(world.Fields(), QStringList({"", "", "", ""}));
    }

    void SenderIsAlwaysACheckedAddress_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("replyTo");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("replyHeader");

        // With an empty or invalid From the Reply To address becomes the envelope sender and From
        // header. Without a Reply To, the reply-to header is empty.
        QTest::newRow("reply to only") << "" << "desk@agency.test" << "desk@agency.test" << "desk@agency.test";
        QTest::newRow("invalid from, valid reply to")
            << "agent at agency" << "desk@agency.test" << "desk@agency.test" << "desk@agency.test";
        QTest::newRow("from only") << "agent@agency.test" << "" << "agent@agency.test" << "";
        QTest::newRow("from and a reply-to list") << "agent@agency.test" << "a@agency.test; b@agency.test"
                                                  << "agent@agency.test" << "a@agency.test, b@agency.test";
    }

    void SenderIsAlwaysACheckedAddress()
    {
        QFETCH(QString, from);
        QFETCH(QString, replyTo);
        QFETCH(QString, sender);
        QFETCH(QString, replyHeader);

        World world;
        world.Fill(from, replyTo, "Subject", "Message");
        world.Send();

        QVERIFY(world.prompt.requests.isEmpty());
        const QList<SmtpPeer::Mail> mails = world.peer.Received(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().envelopeFrom, sender);
        QCOMPARE(mails.first().headers.value("from"), sender);
        QCOMPARE(mails.first().headers.value("reply-to"), replyHeader);
    }

    void Refusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("replyTo");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("no address") << "" << "" << "Subject" << "Message" << addressRefusal;
        QTest::newRow("blank addresses") << "   " << "  " << "Subject" << "Message" << addressRefusal;
        // One bad item in the reply-to list fails the address check, as the From field does here.
        QTest::newRow("invalid addresses") << "agent at agency" << "desk@agency.test, x" << "Subject" << "Message"
                                           << addressRefusal;
        // An address or subject holding CR or LF is refused as a whole, so the text after the
        // break can never become a header line of its own.
        QTest::newRow("line break in from") << "agent@agency.test\r\nBcc: victim@else.test" << "" << "Subject"
                                            << "Message" << addressRefusal;
        QTest::newRow("line break in reply to") << "agent@agency.test" << "desk@agency.test\nBcc: victim@else.test"
                                                << "Subject" << "Message" << addressRefusal;
        // The address rows are valid from here on, so subject and message are only reached once
        // the addresses pass.
        QTest::newRow("empty subject") << "agent@agency.test" << "" << "" << "Message" << subjectRefusal;
        QTest::newRow("blank subject") << "agent@agency.test" << "" << " \t " << "Message" << subjectRefusal;
        QTest::newRow("line break in subject") << "agent@agency.test" << "" << "Hi\nBcc: victim@else.test"
                                               << "Message" << subjectRefusal;
        QTest::newRow("empty message") << "agent@agency.test" << "" << "Subject" << "" << messageRefusal;
        QTest::newRow("blank message") << "agent@agency.test" << "" << "Subject" << " \n\t \n " << messageRefusal;
    }

    void Refusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, replyTo);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QString, refusal);

        World world;
        world.Fill(from, replyTo, subject, message);
        world.Send();

        // Exactly one prompt, the form stays up, the fields keep their untrimmed text and the peer
        // receives nothing.
        QCOMPARE(world.prompt.Texts(), QStringList({refusal}));
        QVERIFY(world.form->isVisible());
        QCOMPARE(world.Fields(), QStringList({from, replyTo, subject, message}));
        QVERIFY(world.peer.Received().isEmpty());
    }

    void FailedSendKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tag");
        // The mode travels as an int column and is cast back below. The tag is the part of the log
        // line that names the error: a 5xx reply versus a socket error from a silent peer.
        QTest::newRow("5xx answer") << int(SmtpPeer::Mode::RejectRecipients) << " :: EIdSMTPReplyError -> ";
        QTest::newRow("server that never answers") << int(SmtpPeer::Mode::Silent) << " :: EIdSocketError -> ";
    }

    void FailedSendKeepsWhatWasTyped()
    {
        QFETCH(int, mode);
        QFETCH(QString, tag);

        World world(static_cast<SmtpPeer::Mode>(mode));
        // A small read timeout keeps the silent-peer case from waiting long.
        world.form->readTimeout = 1;
        world.Fill("agent@agency.test", "", "Subject", "Message");
        world.Send();

        QCOMPARE(world.prompt.Texts(), QStringList({sendFailure}));
        QVERIFY(world.form->isVisible());
        QCOMPARE(world.Fields(), QStringList({"agent@agency.test", "", "Subject", "Message"}));
        // One log line per failed send, starting with the method name and the tag. QVERIFY2 prints
        // the actual line when it does not match.
        QCOMPARE(world.log.Lines().size(), 1);
        QVERIFY2(world.log.Lines().first().startsWith("TSendMeYourRequestForm::SendMail" + tag),
                 qPrintable(world.log.Lines().first()));
    }

    // Without a host of its own the mail goes to the recipient domain's exchangers, asked of
    // the maker's mail domain as name server; here nothing answers there.
    void UnreachableNameServerFailsTheSend()
    {
        World world;
        // The host is cleared after the form exists, so the form reads these settings when it
        // sends, not when it is built.
        world.env.SetSetting("mail/smtp_host", "");
        world.env.SetSetting("mail/domain", "127.0.0.2");
        world.form->readTimeout = 1;
        world.Fill("agent@agency.test", "", "Subject", "Message");
        world.Send();

        QCOMPARE(world.prompt.Texts(), QStringList({sendFailure}));
        QVERIFY(world.form->isVisible());
        QCOMPARE(world.log.Lines().size(), 1);
        QVERIFY(world.log.Lines().first().startsWith("TSendMeYourRequestForm::SendMail :: EIdSocketError -> "));
    }

    void EscapeClosesWithoutSendingAndEmpties()
    {
        World world;
        world.Fill("agent@agency.test", "", "Subject", "Message");
        world.form->Memo1->setFocus();
        // The key goes to the multi-line Memo1, yet the form still closes and empties without a
        // prompt or a send.
        QTest::keyClick(world.form->Memo1, Qt::Key_Escape);

        QVERIFY(!world.form->isVisible());
        QCOMPARE(world.Fields(), QStringList({"", "", "", ""}));
        QVERIFY(world.prompt.requests.isEmpty());
        QVERIFY(world.peer.Received().isEmpty());
    }

    void CloseButtonClosesAndEmpties()
    {
        World world;
        world.Fill("agent@agency.test", "", "Subject", "Message");
        // BitBtn1 leaves the same way Escape does: hidden and emptied.
        QTest::mouseClick(world.form->BitBtn1, Qt::LeftButton);

        QVERIFY(!world.form->isVisible());
        QCOMPARE(world.Fields(), QStringList({"", "", "", ""}));
    }

    void EnterInAFieldNeitherSendsNorCloses()
    {
        World world;
        world.Fill("agent@agency.test", "", "Subject", "Message");
        world.form->Edit3->setFocus();
        // Return in a single-line edit neither sends nor triggers a default button, so the form
        // stays visible.
        QTest::keyClick(world.form->Edit3, Qt::Key_Return);

        QVERIFY(world.form->isVisible());
        QVERIFY(world.peer.Received().isEmpty());
    }
};

QTEST_MAIN(SendMeYourRequestFormTest)
#include "SendMeYourRequestFormTest.moc"
