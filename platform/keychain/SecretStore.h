#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>

#include <functional>
#include <optional>

// Where the programs keep a secret the user asked them to remember: the desktop's secret
// store, never a plain file. Reached through SecretStore::Current(), so that a test can put
// another one in its place. A store answers through the event loop; the calls here wait for
// the answer with user input held back, so that no window can start a second request (a
// second login) inside the first.
class SecretStore : public Replaceable<SecretStore>
{
public:
    virtual ~SecretStore();

    // The secret kept under key; nothing when none is kept or no store can be reached.
    std::optional<QString> Read(const QString &key);
    // False when the secret could not be kept (among them: no store on this desktop).
    bool Write(const QString &key, const QString &secret);
    // Forgets the secret under key; a key that holds nothing is no failure.
    void Remove(const QString &key);

    // The desktop's own.
    static SecretStore &Default();

    struct Answer
    {
        bool ok = false;
        QString secret;     // what a read found
    };
    // Called once with the store's answer, at once or later on the same thread.
    using Answered = std::function<void(const Answer &)>;

protected:
    virtual void StartRead(const QString &key, Answered answered) = 0;
    virtual void StartWrite(const QString &key, const QString &secret, Answered answered) = 0;
    virtual void StartRemove(const QString &key, Answered answered) = 0;
};

// The desktop's secret store through QtKeychain, under one service name. Without a store
// nothing is kept: there is no fallback to a file.
class KeychainStore : public SecretStore
{
public:
    explicit KeychainStore(const QString &service);

protected:
    void StartRead(const QString &key, Answered answered) override;
    void StartWrite(const QString &key, const QString &secret, Answered answered) override;
    void StartRemove(const QString &key, Answered answered) override;

private:
    QString service;
};
