#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One plain-text message to one recipient.
struct MailMessage
{
    QString sender;  // the From header and the envelope's sender
    QString recipient;
    QStringList replyTo;
    QString subject;
    QString body;
    QString mailAgent;  // the X-Mailer header, when set

    // The message as it travels: headers, a blank line and the body, lines ending in CRLF.
    // The subject and the UTF-8 body are encoded so that any text arrives intact.
    // Throws Exception when a header value holds a line break.
    QByteArray Compose() const;
};
