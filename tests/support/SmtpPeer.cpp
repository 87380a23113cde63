#include "tests/support/SmtpPeer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace
{
// Prints the port it listens on, then one JSON line per message received.
const char *const script = R"(
import asyncio, base64, email, email.policy, json, sys
from aiosmtpd.smtp import SMTP

mode = sys.argv[1]

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if mode == 'reject':
            return '550 5.1.1 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        print(json.dumps({
            'helo': session.host_name,
            'from': envelope.mail_from,
            'to': envelope.rcpt_tos,
            'data': base64.b64encode(raw).decode(),
            'headers': {name.lower(): str(value) for name, value in message.items()},
            'body': message.get_content(),
        }), flush=True)
        return '250 Message accepted'

async def main():
    loop = asyncio.get_running_loop()
    if mode == 'silent':
        server = await loop.create_server(asyncio.Protocol, '127.0.0.1', 0)
    else:
        server = await loop.create_server(lambda: SMTP(Handler()), '127.0.0.1', 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()

asyncio.run(main())
)";

const char *ModeName(SmtpPeer::Mode mode)
{
    switch (mode) {
    case SmtpPeer::Mode::Accept: return "accept";
    case SmtpPeer::Mode::RejectRecipients: return "reject";
    case SmtpPeer::Mode::Silent: return "silent";
    }
    // Reached only for a value outside the enum, which then runs in accept mode.
    return "accept";
}

// Debian's python3, where python3-aiosmtpd is installed.
QString Python()
{
    // The absolute interpreter is preferred when present; otherwise python3 is looked up on the
    // PATH.
    return QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString("python3");
}

bool WaitForLine(QProcess &process)
{
    // Each wait allows 15 seconds for more output. A partial line keeps the loop waiting, and a
    // timeout or the end of the process gives false.
    while (!process.canReadLine())
        if (!process.waitForReadyRead(15000))
            return false;
    return true;
}

SmtpPeer::Mail Parse(const QByteArray &line)
{
    // Malformed JSON gives an empty object, which leaves every field of the Mail empty.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    SmtpPeer::Mail mail;
    mail.helo = object["helo"].toString();
    mail.envelopeFrom = object["from"].toString();
    for (const QJsonValue &to : object["to"].toArray())
        mail.envelopeTo << to.toString();
    // The raw message travels base64-encoded, so its CRLF line ends and any non-text bytes come
    // through the JSON line unchanged.
    mail.data = QByteArray::fromBase64(object["data"].toString().toLatin1());
    const QJsonObject headers = object["headers"].toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        mail.headers.insert(it.key(), it.value().toString());
    mail.body = object["body"].toString();
    return mail;
}
}

SmtpPeer::SmtpPeer(Mode mode)
{
    // Forwarding stderr shows Python errors in the test output and keeps them out of the stdout
    // lines parsed here.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The mode name reaches the script as sys.argv[1].
    process.start(Python(), {"-c", script, ModeName(mode)});
    // On failure QVERIFY2 returns from the constructor, leaving port at 0.
    QVERIFY2(process.waitForStarted(), "python3 does not start");
    QVERIFY2(WaitForLine(process), "the SMTP peer does not tell its port");
    // The first stdout line is the listening port, printed before the server starts waiting
    // indefinitely.
    port = process.readLine().trimmed().toInt();
    QVERIFY2(port > 0, "the SMTP peer gave no port");
}

SmtpPeer::~SmtpPeer()
{
    process.kill();
    process.waitForFinished();
}

QList<SmtpPeer::Mail> SmtpPeer::Received(int expected)
{
    // The loop waits only while fewer than expected mails are in; with the default of 0 it never
    // waits and only takes lines already complete.
    while (mails.size() < expected && WaitForLine(process))
        mails << Parse(process.readLine());
    // Lines already buffered are taken as well, so the list may hold more mails than expected.
    while (process.canReadLine())
        mails << Parse(process.readLine());
    return mails;
}
