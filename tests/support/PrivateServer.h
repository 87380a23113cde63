#pragma once

#include "tests/support/ScopedEnv.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A MariaDB server of the test's own, which the test may stop and start again: a data folder
// made by mariadb-install-db in a temporary folder, 127.0.0.1 at a free port in 20000-29999,
// and a service account of its own. While it lives the environment names its port and
// account, so that the scratch databases and the program's connection reach it instead of the
// shared server. Every wait is bounded; a server that does not come up fails the test.
class PrivateServer
{
public:
    // The server's own options, if any, come after the fixture's ("--thread-stack=131072").
    explicit PrivateServer(const QStringList &options = QStringList());
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    int Port() const { return port; }
    // Stops the server and waits until its process has ended.
    void Stop();
    // Starts it again on the same folder and port, and waits until the account logs in.
    void Start();

private:
    bool Answers() const;
    QString Describe(const QString &what) const;

    QTemporaryDir folder;
    int port = 0;
    QString user, password;
    QStringList arguments;
    std::unique_ptr<QProcess> server;
    std::unique_ptr<ScopedEnv> portVariable, userVariable, passwordVariable;
};
