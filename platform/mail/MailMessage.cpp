#include "platform/mail/MailMessage.h"

#include "platform/errors/Exception.h"

#include <QDateTime>

namespace
{
const QByteArray crlf = "\r\n";

// A line break in a header value would start a header of its own.
void RefuseLineBreak(const char *name, const QString &value)
{
    if (value.contains('\r') || value.contains('\n'))
        throw Exception(QString("The mail header %1 may not hold a line break.").arg(name));
}

QByteArray Header(const char *name, const QString &value)
{
    RefuseLineBreak(name, value);
    return QByteArray(name) + ": " + value.toUtf8() + crlf;
}

// RFC 2047 encoded words of at most 42 bytes of UTF-8 each (68 characters encoded, so that
// even the first line stays within 78), folded onto continuation lines; a character is never
// split between two words.
QByteArray EncodedWords(const QString &text)
{
    QByteArrayList words;
    QByteArray chunk;
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (chunk.size() + bytes.size() > 42) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << chunk;
    for (QByteArray &word : words)
        word = "=?UTF-8?B?" + word.toBase64() + "?=";
    return words.join(crlf + " ");
}

// The body in Base64 lines of 76 characters, the text's own line breaks made CRLF first.
QByteArray EncodedBody(QString text)
{
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    const QByteArray encoded = text.toUtf8().toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + crlf;
    return lines;
}
}

QByteArray MailMessage::Compose() const
{
    RefuseLineBreak("Subject", subject);
    QByteArray data;
    data += Header("Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date));
    data += Header("From", sender);
    if (!replyTo.isEmpty())
        data += Header("Reply-To", replyTo.join(", "));
    data += Header("To", recipient);
    data += "Subject: " + EncodedWords(subject) + crlf;
    data += "MIME-Version: 1.0" + crlf;
    data += "Content-Type: text/plain; charset=UTF-8" + crlf;
    data += "Content-Transfer-Encoding: base64" + crlf;
    if (!mailAgent.isEmpty())
        data += Header("X-Mailer", mailAgent);
    data += crlf;
    data += EncodedBody(body);
    return data;
}
