#pragma once

#include "tests/support/ScopedEnv.h"

#include <QString>

#include <memory>

// A server account of its own with the given password, made through the administrator of the
// private server (the caller's own account, over the socket of scripts/dbserver.sh) and dropped
// when the object goes.
// While it lives, the environment names it as the programs' database account.
class TemporaryAccount
{
public:
    explicit TemporaryAccount(const QString &password);
    ~TemporaryAccount();
    TemporaryAccount(const TemporaryAccount &) = delete;
    TemporaryAccount &operator=(const TemporaryAccount &) = delete;

    // False when the private server's administrator cannot be reached (another server answers).
    bool Created() const { return created; }
    QString User() const { return user; }

private:
    void Run(const QString &statement) const;

    QString user;
    QString connectionName;
    bool created = false;
    std::unique_ptr<ScopedEnv> userVariable, passwordVariable;
};
