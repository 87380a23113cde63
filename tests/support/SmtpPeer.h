#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// A real SMTP server on 127.0.0.1 (Debian's aiosmtpd, run by python3) for one test.
// Accept takes every message, RejectRecipients answers RCPT with 550, Silent accepts
// connections and never says a word.
class SmtpPeer
{
public:
    enum class Mode { Accept, RejectRecipients, Silent };

    struct Mail
    {
        QString helo;  // the name the client gave in EHLO or HELO
        QString envelopeFrom;
        QStringList envelopeTo;
        QByteArray data;                // the message as received, CRLF line ends
        QMap<QString, QString> headers; // decoded, by lower-case name
        QString body;                   // decoded
    };

    explicit SmtpPeer(Mode mode);
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer &) = delete;
    SmtpPeer &operator=(const SmtpPeer &) = delete;

    int Port() const { return port; }
    // What has arrived so far, after waiting (up to a generous limit) until at least
    // `expected` messages are in.
    QList<SmtpPeer::Mail> Received(int expected = 0);

private:
    QProcess process;
    int port = 0;
    QList<Mail> mails;
};
