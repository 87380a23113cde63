#pragma once

#include "tests/support/ScopedEnv.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A desktop secret store of the test's own while it lives: a private session bus and a
// keyring daemon on it, unlocked, with its files in a temporary folder. The process's
// session-bus address points at it, so the programs' secret store reaches it and never the
// user's own. Create it before anything talks to the session bus (the bus connection is
// kept for the life of the process).
class PrivateKeyring
{
public:
    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    bool Started() const { return started; }
    QString Folder() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QProcess bus;
    QProcess keyring;
    std::unique_ptr<ScopedEnv> address, runtime, data, desktop, session;
    bool started = false;
};

// While it lives, the process reaches no session bus and so no secret store: the state of a
// machine without a desktop keyring. Create it before anything talks to the session bus.
class NoSessionBus
{
public:
    NoSessionBus();

private:
    QTemporaryDir emptyRuntime;
    ScopedEnv address, runtime, display, desktop, session;
};
