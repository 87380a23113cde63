/*
 * Runs a MariaDB server of a test's own in a temporary folder and points the environment at it.
 * The constructor picks a port and a random account, builds the data folder with
 * mariadb-install-db, writes a start file that creates the account, and fixes the server's
 * arguments. It then publishes the port and account through scoped environment variables before
 * calling Start. Start and Stop share the server process and the argument list, so the server can
 * be brought back on the same data. Answers probes a login; Describe adds the error log's tail to
 * fatal messages.
 */
#include "tests/support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace
{
// The bound for each wait on a process, and for the whole wait for the first login.
constexpr int waitMilliseconds = 120000;
constexpr int pollMilliseconds = 200;

// Searched only in these folders. A program that is not found ends the run, since no test could go
// on without it.
QString Program(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/usr/local/sbin",
                                                                "/usr/local/bin"});
    if (found.isEmpty())
        qFatal("the private test server needs %s", qPrintable(name));
    return found;
}

// The account the server runs under: mariadbd refuses root unless it is named.
QString OwnUserName()
{
    // Falls back to root when the effective user has no password entry.
    const passwd *entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString("root");
}

// Tries up to 100 random ports in 20000-29999, each by listening on it for a moment; the probe
// gives the port up again when it goes out of scope.
int FreePort()
{
    for (int tries = 0; tries < 100; ++tries) {
        const int candidate = 20000 + int(QRandomGenerator::global()->bounded(10000));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(candidate)))
            return candidate;
    }
    // qFatal does not return, so no value is needed after it.
    qFatal("no free port in 20000-29999 for the private test server");
}

// Letters and digits only, so the text can sit inside the quoted literals of the SQL start file.
QString RandomText(int length)
{
    static const QString characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += characters.at(int(QRandomGenerator::global()->bounded(characters.size())));
    return text;
}
}

// The user name is "dt" followed by six lowercased characters; the password keeps ten mixed-case
// characters.
PrivateServer::PrivateServer(const QStringList &options)
    : port(FreePort()), user("dt" + RandomText(6).toLower()), password(RandomText(10))
{
    if (!folder.isValid())
        qFatal("cannot make a folder for the private test server");
    const QString root = folder.path() + "/";
    // Temporary tables in a folder of its own: servers being made side by side in the shared
    // temporary folder have been seen to lose each other's.
    if (!QDir().mkpath(root + "tmp"))
        qFatal("cannot make the private test server's temporary folder");
    // Merged channels, so the failure message carries the installer's errors together with its
    // output.
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(Program("mariadb-install-db"),
                  {"--no-defaults", "--datadir=" + root + "data", "--user=" + OwnUserName(),
                   "--auth-root-authentication-method=socket", "--skip-test-db", "--tmpdir=" + root + "tmp"});
    // A timeout and a non-zero exit both end the run with the installer's output.
    if (!install.waitForFinished(waitMilliseconds) || install.exitCode() != 0)
        qFatal("mariadb-install-db failed: %s", install.readAll().constData());

    // Run at every start; the account is made once.
    QFile init(root + "init.sql");
    if (!init.open(QIODevice::WriteOnly))
        qFatal("cannot write the private test server's start file");
    init.write(QString("CREATE USER IF NOT EXISTS '%1'@'127.0.0.1' IDENTIFIED BY '%2';\n"
                       "GRANT ALL PRIVILEGES ON *.* TO '%1'@'127.0.0.1';\n")
                   .arg(user, password)
                   .toUtf8());
    init.close();
    // Kept in a member so that every Start relaunches on the same folder, port and account; the
    // caller's options come last.
    arguments = QStringList{"--no-defaults",
                            "--datadir=" + root + "data",
                            "--socket=" + root + "mariadbd.sock",
                            "--pid-file=" + root + "mariadbd.pid",
                            "--tmpdir=" + root + "tmp",
                            "--port=" + QString::number(port),
                            "--bind-address=127.0.0.1",
                            "--user=" + OwnUserName(),
                            "--log-error=" + root + "error.log",
                            "--init-file=" + root + "init.sql",
                            "--character-set-server=latin1",
                            "--collation-server=latin1_swedish_ci"}
                + options;
    // Set before the first Start, so that code reading these variables once the constructor
    // returns reaches this server.
    portVariable = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_PORT", QByteArray::number(port));
    userVariable = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_USER", user.toUtf8());
    passwordVariable = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_PASSWORD", password.toUtf8());
    Start();
}

PrivateServer::~PrivateServer()
{
    // Ends the server while its folder still exists: the folder, declared first, is destroyed
    // last.
    Stop();
}

void PrivateServer::Stop()
{
    // With no server running this does nothing, so the destructor after an explicit Stop does no
    // harm.
    if (!server)
        return;
    // The process is asked to end first, and is killed only when the bounded wait runs out.
    server->terminate();
    if (!server->waitForFinished(waitMilliseconds)) {
        server->kill();
        server->waitForFinished(waitMilliseconds);
    }
    server.reset();
}

void PrivateServer::Start()
{
    // A server that is already running is left as it is.
    if (server)
        return;
    server = std::make_unique<QProcess>();
    server->setProcessChannelMode(QProcess::MergedChannels);
    server->start(Program("mariadbd"), arguments);
    if (!server->waitForStarted(waitMilliseconds))
        qFatal("%s", qPrintable(Describe("did not start")));
    // Polls a login every 200 ms. A server that exits, or that gives no login within the bound,
    // ends the run with its log tail; with 120000 ms that is after 600 polls.
    for (int waited = 0; !Answers(); waited += pollMilliseconds) {
        if (server->state() == QProcess::NotRunning || waited >= waitMilliseconds)
            qFatal("%s", qPrintable(Describe("did not answer")));
        QThread::msleep(pollMilliseconds);
    }
}

bool PrivateServer::Answers() const
{
    // Each probe gets a name of its own, so it never takes over a connection already registered
    // under that name.
    const QString name = "private_server_probe_" + QUuid::createUuid().toString(QUuid::Id128);
    bool answered = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase("QMYSQL", name);
        probe.setHostName("127.0.0.1");
        probe.setPort(port);
        probe.setUserName(user);
        probe.setPassword(password);
        // A two-second connect bound keeps each probe short.
        probe.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=2");
        answered = probe.open();
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return answered;
}

QString PrivateServer::Describe(const QString &what) const
{
    QFile log(folder.path() + "/error.log");
    // Only the last 4000 bytes of the log, where the latest errors are; empty when the log cannot
    // be opened.
    const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(4000) : QByteArray();
    return "the private test server on port " + QString::number(port) + " " + what + ":\n" + QString::fromLocal8Bit(tail);
}
