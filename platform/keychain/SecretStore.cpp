#include "platform/keychain/SecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace
{
// Runs the job to its end. A job may finish inside start() (no store at all), so the wait
// only begins when it has not.
void RunToEnd(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec();
}
}

SecretStore::~SecretStore() = default;

SecretStore &SecretStore::Default()
{
    static KeychainStore desktop("Redezirivu Domusterra");
    return desktop;
}

KeychainStore::KeychainStore(const QString &serviceName) : service(serviceName) {}

std::optional<QString> KeychainStore::Read(const QString &key)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    RunToEnd(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainStore::Write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    RunToEnd(job);
    return job.error() == QKeychain::NoError;
}

void KeychainStore::Remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    RunToEnd(job);
}
