#pragma once

#include "platform/mail/SmtpClient.h"

struct MailMessage;

// Delivers a message to the one host set, or else straight to the mail exchangers of the
// recipient's domain as the name server tells them, trying the next one while one cannot
// be reached.
class SmtpRelay
{
public:
    QString nameServer;
    QString host;  // when set: deliver here instead of looking up the mail exchangers
    int hostPort = 25;
    SmtpClient client;

    // Throws as SmtpClient::Send and MxLookup::Exchangers do.
    void Send(const MailMessage &message) const;
};
