/*
 * Turns the keychain library's asynchronous password jobs into blocking calls. Read, Write and
 * Remove each start a request through a virtual Start method and run a NestedWait until the answer
 * callback calls Done. KeychainStore starts the requests as read, write and delete jobs under its
 * service name. Default returns one instance for the whole process.
 */
#include "platform/keychain/SecretStore.h"

#include "platform/wait/NestedWait.h"

#include <qt6keychain/keychain.h>

namespace
{
// Starts the job; it answers once and then deletes itself. A job may finish inside start()
// (no store at all).
void Start(QKeychain::Job *job, const SecretStore::Answered &answered)
{
    job->setAutoDelete(true);
    // No unencrypted fallback file is used when the platform store is missing; the job fails
    // instead.
    job->setInsecureFallback(false);
    // The job is the connection's context, so the connection ends when the job deletes itself.
    QObject::connect(job, &QKeychain::Job::finished, job, [answered](QKeychain::Job *finished) {
        const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished);
        // Only read jobs carry text; writes and removals answer with an empty secret.
        answered({finished->error() == QKeychain::NoError, read ? read->textData() : QString()});
    });
    job->start();
}

// Starts a request and waits for its answer.
SecretStore::Answer Await(const std::function<void(SecretStore::Answered)> &start)
{
    NestedWait wait;
    SecretStore::Answer answer;
    start([&](const SecretStore::Answer &given) {
        answer = given;
        wait.Done();
    });
    wait.Run();
    return answer;
}
}

SecretStore::~SecretStore() = default;

SecretStore &SecretStore::Default()
{
    static KeychainStore desktop("Redezirivu Domusterra");
    return desktop;
}

std::optional<QString> SecretStore::Read(const QString &key)
{
    const Answer answer = Await([&](Answered answered) { StartRead(key, std::move(answered)); });
    // Any failure, including a key with no entry, reads as nullopt, so the caller cannot tell an
    // absent secret from a store error.
    if (!answer.ok)
        return std::nullopt;
    return answer.secret;
}

bool SecretStore::Write(const QString &key, const QString &secret)
{
    return Await([&](Answered answered) { StartWrite(key, secret, std::move(answered)); }).ok;
}

void SecretStore::Remove(const QString &key)
{
    // The answer is waited for but its result is dropped.
    Await([&](Answered answered) { StartRemove(key, std::move(answered)); });
}

KeychainStore::KeychainStore(const QString &serviceName) : service(serviceName) {}

void KeychainStore::StartRead(const QString &key, Answered answered)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    Start(job, answered);
}

void KeychainStore::StartWrite(const QString &key, const QString &secret, Answered answered)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    Start(job, answered);
}

void KeychainStore::StartRemove(const QString &key, Answered answered)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    Start(job, answered);
}
