/*
 * Sends one composed message to one SMTP server with libcurl's easy interface. Send builds an smtp
 * URL that carries the EHLO name and wraps sender and recipient in angle brackets. It feeds the
 * message to curl through ReadUpload from an Upload cursor on the stack. A failure is sorted by
 * reply code and curl result into a refusal, an unreachable server or anything else.
 */
#include "platform/mail/SmtpClient.h"

#include "platform/mail/MailErrors.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace
{
struct Upload
{
    const QByteArray &data;
    qsizetype offset = 0;
};

// Copies at most size*count bytes from offset on and advances it; returning 0 once all bytes are
// gone ends the upload. For example, 10000 bytes with a 4096-byte buffer go as 4096, 4096, 1808,
// then 0.
size_t ReadUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const size_t left = static_cast<size_t>(upload->data.size() - upload->offset);
    const size_t chunk = qMin(size * count, left);
    std::memcpy(buffer, upload->data.constData() + upload->offset, chunk);
    upload->offset += static_cast<qsizetype>(chunk);
    return chunk;
}

struct EasyDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

QByteArray ServerUrl(const QString &host, int port, const QString &heloName)
{
    // The path of an smtp URL is the name that EHLO presents.
    QUrl url;
    url.setScheme("smtp");
    // StrictMode leaves the URL invalid for host text that is no valid host, so the check below
    // throws.
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath("/" + heloName);
    if (!url.isValid() || url.host().isEmpty())
        throw Exception("Invalid mail server address " + host + ".");
    return url.toEncoded();
}

bool IsSocketFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}
}

void SmtpClient::Send(const QString &host, int port, const QString &sender, const QString &recipient,
                      const QByteArray &message) const
{
    const QByteArray url = ServerUrl(host, port, heloName);
    const QByteArray from = "<" + sender.toUtf8() + ">";
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + recipient.toUtf8() + ">").constData()));
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl || !recipients)
        throw Exception("The mail transfer cannot be prepared.");

    Upload upload{message};
    char error[CURL_ERROR_SIZE] = {};
    const long timeout = timeoutSeconds;
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    // Only smtp is allowed, so the URL cannot lead curl to any other protocol.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(handle, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);

    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK)
        return;
    long reply = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply);
    // The error buffer, when curl filled it, says more than the generic text of the code.
    const QString detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
    // The reply code is checked first, so any refusal counts as ESmtpReplyError whatever the curl
    // code. A server that answered 550 leaves reply at 550.
    if (reply >= 400)
        throw ESmtpReplyError(detail);
    if (IsSocketFailure(code))
        throw ESocketError(detail);
    throw Exception(detail);
}
