#pragma once

#include <QByteArray>
#include <QString>

// Delivers one composed message to one SMTP server (EHLO, falling back to HELO), over IPv4.
class SmtpClient
{
public:
    QString heloName;
    // Longest wait for the connection, for each reply of the server and for any progress of
    // the upload, in seconds.
    int timeoutSeconds = 30;

    // Throws ESmtpReplyError when the server refuses, ESocketError when it cannot be reached
    // or stops answering, Exception for anything else.
    void Send(const QString &host, int port, const QString &sender, const QString &recipient,
              const QByteArray &message) const;
};
