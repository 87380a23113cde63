#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>

#include <optional>

// Where the programs keep a secret the user asked them to remember: the desktop's secret
// store, never a plain file. Reached through SecretStore::Current(), so that a test can put
// another one in its place.
class SecretStore : public Replaceable<SecretStore>
{
public:
    virtual ~SecretStore();

    // The secret kept under key; nothing when none is kept or no store can be reached.
    virtual std::optional<QString> Read(const QString &key) = 0;
    // False when the secret could not be kept (among them: no store on this desktop).
    virtual bool Write(const QString &key, const QString &secret) = 0;
    // Forgets the secret under key; a key that holds nothing is no failure.
    virtual void Remove(const QString &key) = 0;

    // The desktop's own.
    static SecretStore &Default();
};

// The desktop's secret store through QtKeychain, under one service name. Without a store
// nothing is kept: there is no fallback to a file.
class KeychainStore : public SecretStore
{
public:
    explicit KeychainStore(const QString &service);

    std::optional<QString> Read(const QString &key) override;
    bool Write(const QString &key, const QString &secret) override;
    void Remove(const QString &key) override;

private:
    QString service;
};
