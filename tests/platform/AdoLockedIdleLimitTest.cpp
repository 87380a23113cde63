#include "platform/ado/Ado.h"
#include "platform/settings/Settings.h"
#include "tests/support/AdoCalls.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TcpRelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace
{
// How long after the last statement that its session received another client has the locks of a
// program that is gone, at the most; seconds.
constexpr int bound = 60;

// Run with "--hold-locks <database>", the test program stands for Domusterra in the middle of a
// change: through the data layer, at the settings' port, it locks the table t, says so with its
// session's id on a line of its own, and waits for a line: "write" runs a statement under the locks
// (told on a line), "exit" lets the locks go as a change does on its way out and ends.
int HoldLocks(const QString &database)
{
    TADOConnection connection;
    connection.ConnectionString = ConnectionString(Settings::DatabasePort(), database);
    connection.CommandTimeout = Settings::DatabaseCommandTimeout();
    int session = 0;
    const QString failure = FailureOf([&] {
        connection.Open();
        Execute(connection, "LOCK TABLES t WRITE");
        session = ConnectionId(connection);
    });
    std::printf("%s\n", qPrintable(failure.isEmpty() ? QString("locked %1").arg(session) : "failed: " + failure));
    std::fflush(stdout);
    if (!failure.isEmpty())
        return 1;
    for (std::string line; std::getline(std::cin, line);) {
        const QString refused = FailureOf([&] {
            Execute(connection, line == "write" ? "INSERT INTO t (id) VALUES (1)" : "UNLOCK TABLES");
        });
        if (line == "exit")
            return 0;
        std::printf("%s\n", refused.isEmpty() ? "written" : qPrintable("failed: " + refused));
        std::fflush(stdout);
    }
    return 0;
}

// The line the program wrote next; empty when none came within the wait.
QString NextLine(QProcess &program)
{
    QElapsedTimer waited;
    waited.start();
    while (!program.canReadLine() && waited.elapsed() < 30000)
        program.waitForReadyRead(1000);
    return QString::fromLocal8Bit(program.readLine()).trimmed();
}
}

// A program that holds table locks never keeps them after it is gone or cut off from the server:
// the server ends its session once it has waited for the program's next statement for the idle
// limit of locked sessions. Meanwhile a wait for a lock, however long, is no pause, and after the
// locks the session has its own limit again.
class AdoLockedIdleLimitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> scratch;
    int programSession = 0;     // the session of the program that held the locks

    int Listed(int session) const
    {
        return scratch->Scalar(QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(session))
            .toInt();
    }

    std::unique_ptr<TADOConnection> Connected(int commandTimeout = Settings::DatabaseCommandTimeout()) const
    {
        auto connection = std::make_unique<TADOConnection>();
        connection->ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        connection->CommandTimeout = commandTimeout;
        connection->Open();
        return connection;
    }

private Q_SLOTS:
    void init()
    {
        scratch = std::make_unique<ScratchDatabase>();
        scratch->Exec("CREATE TABLE t (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    }

    void cleanup()
    {
        // Left with its locks, it would hold the database's drop.
        if (programSession != 0 && Listed(programSession) > 0)
            scratch->KillConnection(programSession);
        programSession = 0;
        scratch.reset();
    }

    // The program's side of the connection goes, and the network stays down: the program runs on
    // (its write under the locks failed), ends as the user ends it, or is killed, and the server
    // keeps its side, as it does when a network fails or a machine is switched off. Another client
    // that waits for the table takes it within the bound, and the program's session is gone.
    void aSessionLeftBehindLosesItsLocks_data()
    {
        QTest::addColumn<QString>("fate");
        QTest::newRow("the program runs on") << "running";
        QTest::newRow("the program exits") << "exited";
        QTest::newRow("the program is killed") << "killed";
    }

    void aSessionLeftBehindLosesItsLocks()
    {
        QFETCH(QString, fate);
        TcpRelay relay;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DOMUSTERRA_DB_PORT", QString::number(relay.Port()));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {"--hold-locks", scratch->Name()});
        QVERIFY(program.waitForStarted());
        const QString locked = NextLine(program);
        QVERIFY2(locked.startsWith("locked "), qPrintable(locked));
        programSession = locked.mid(7).toInt();

        QElapsedTimer sinceCut;
        if (fate == "killed") {
            relay.KeepServers(true);
            sinceCut.start();
            ::kill(pid_t(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished(10000));
        } else {
            relay.Refuse();
            relay.CutClients();
            sinceCut.start();
            program.write("write\n");
            const QString written = NextLine(program);
            QVERIFY2(written.startsWith("failed: "), qPrintable(written));
            if (fate == "exited") {
                program.write("exit\n");
                QVERIFY(program.waitForFinished(30000));
                QCOMPARE(program.exitCode(), 0);
            }
        }

        QSqlQuery second(scratch->Connection());
        QVERIFY(second.exec(QString("SET SESSION lock_wait_timeout = %1").arg(bound)));
        const bool taken = second.exec("LOCK TABLES t WRITE");
        qInfo("%s: another client had the locks %.1f s after the cut", qPrintable(fate), sinceCut.elapsed() / 1000.0);
        QVERIFY2(taken, qPrintable(second.lastError().text()));
        QVERIFY(second.exec("UNLOCK TABLES"));
        QCOMPARE(Listed(programSession), 0);
        QCOMPARE(scratch->Scalar("SELECT COUNT(*) FROM t").toInt(), 0);

        if (program.state() != QProcess::NotRunning) {
            program.closeWriteChannel();
            QVERIFY(program.waitForFinished(30000));
        }
    }

    // A change that waits for another client's table lock longer than the idle limit is not ended
    // for it, and works on under the locks once it has them.
    void aLockWaitLongerThanTheLimitIsNoPause()
    {
        const int wait = TADOConnection::LockedIdleLimit + 5;
        const std::unique_ptr<TADOConnection> connection = Connected(wait + 10);
        const int session = ConnectionId(*connection);
        QString waited;
        {
            HeldTableLock held(scratch->Name(), "t WRITE");
            // Let go once the process list shows the program's LOCK TABLES waiting that long.
            std::thread releaser([&] {
                waited = ClientAtLockWait::OnConnection([&](QSqlDatabase watcher) {
                    return ClientAtLockWait::AwaitSessions(
                        watcher, "ID = ? AND TIME >= ? AND STATE LIKE 'Waiting for table%'", {session, wait},
                        [](int waiting) { return waiting > 0; },
                        QString("the program's LOCK TABLES did not wait %1 s").arg(wait), std::chrono::seconds(wait + 30));
                });
                held.Release();
            });
            Execute(*connection, "LOCK TABLES t WRITE");
            releaser.join();
        }
        QCOMPARE(waited, QString());
        Execute(*connection, "INSERT INTO t (id) VALUES (1)");
        Execute(*connection, "UNLOCK TABLES");
        QCOMPARE(ConnectionId(*connection), session);
        QCOMPARE(scratch->Scalar("SELECT COUNT(*) FROM t").toInt(), 1);
    }

    // Under its locks the session has the short limit; after them, the one it had before.
    void theSessionHasItsOwnLimitBackAfterTheLocks()
    {
        const std::unique_ptr<TADOConnection> connection = Connected();
        const auto limit = [&] { return VarToInt(ReadOne(*connection, "SELECT @@SESSION.wait_timeout AS n", "n")); };
        const int own = limit();
        QVERIFY(own > TADOConnection::LockedIdleLimit);
        Execute(*connection, "LOCK TABLES t WRITE");
        QCOMPARE(limit(), TADOConnection::LockedIdleLimit);
        Execute(*connection, "UNLOCK TABLES");
        QCOMPARE(limit(), own);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold-locks") == 0)
        return HoldLocks(QString::fromLocal8Bit(argv[2]));
    AdoLockedIdleLimitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "AdoLockedIdleLimitTest.moc"
