#include "platform/action/ActionEnd.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SilentServers.h"
#include "platform/settings/Settings.h"
#include "tests/support/AdoCalls.h"
#include "tests/support/EventLoopGaps.h"
#include "tests/support/ProgramAction.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TcpRelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{
// The most that one action may hold the window beyond the statement limit, and the most that an
// action that begins with a look at a session given up on, or with a new connection, may hold it;
// milliseconds.
constexpr qint64 moment = 3000;

// The most that the end of a look that is stopped may hold what stops it: its statement is cancelled,
// and nothing is waited for; milliseconds.
constexpr qint64 atOnce = 1000;

// How late a server slow to take connections greets them, most of the short wait; milliseconds.
constexpr int lateGreeting = 1800;

// The statements of one action.
constexpr int statements = 8;

// What a look at a session given up on reads of it, turned into a read of the same length that the
// server holds for 20 seconds.
const QByteArray lookedAt = "COMMAND, STATE";
const QByteArray stalled = "SLEEP(20)STATE";
const QString stalledOnServer = "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(20)%'";
}

// A server that takes connections and never answers them: one action of the user waits for it
// once, about the statement limit, and the rest of the action fails at once; a look at a session
// given up on that the server holds gives way within a moment, whatever the statement limit.
class AdoSilentServerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> scratch;

    int Count(const QString &sql) const { return scratch->Scalar(sql).toInt(); }

    int Listed(int session) const
    {
        return Count(QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(session));
    }

    // The program's connection, through the relay, at the settings' limits unless given.
    static std::unique_ptr<TADOConnection> Connected(const TcpRelay &relay, const QString &database,
                                                     int commandTimeout = Settings::DatabaseCommandTimeout())
    {
        auto connection = std::make_unique<TADOConnection>();
        connection->ConnectionString = ConnectionString(relay.Port(), database);
        connection->CommandTimeout = commandTimeout;
        connection->Open();
        return connection;
    }

    // The network fails under the connection and stays down: a read finds it so, and the server
    // keeps the session, which the connection gives up on.
    static void GiveUpOnTheSession(TcpRelay &relay, TADOConnection &connection)
    {
        relay.Refuse();
        relay.CutClients();
        QVERIFY(!FailureOf([&] { ConnectionId(connection); }).isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        scratch = std::make_unique<ScratchDatabase>();
        scratch->Exec("CREATE TABLE t (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    }

    void cleanup()
    {
        // A look held up on the server sleeps on there.
        QSqlQuery sleeping(scratch->Connection());
        QVERIFY(sleeping.exec(stalledOnServer));
        while (sleeping.next())
            scratch->KillConnection(sleeping.value(0).toInt());
        scratch.reset();
    }

    // The server stops answering the connection in the middle of the work (held), or the network
    // failed under it and the server that answers again takes connections and never answers them
    // (silent), never takes them, or greets them late and then answers nothing. An action of a
    // read, a write and six reads more waits at most the statement limit and a moment, or, when it
    // first looks at the session given up on, a moment: once a statement found the server silent,
    // the others fail at once with the same failure, the write unsent. The next action tries the
    // server again, and goes through once it answers.
    void anActionWaitsForASilentServerOnce_data()
    {
        QTest::addColumn<QString>("silence");
        QTest::newRow("no session given up on, the connection held") << "held";
        QTest::newRow("a session given up on, new connections silent") << "silent";
        QTest::newRow("a session given up on, new connections never taken") << "never taken";
        QTest::newRow("a session given up on, new connections greeted late, then silent") << "greeted late";
    }

    void anActionWaitsForASilentServerOnce()
    {
        QFETCH(QString, silence);
        TcpRelay relay;
        const std::unique_ptr<TADOConnection> connection = Connected(relay, scratch->Name());
        const int first = ConnectionId(*connection);
        if (silence == "held") {
            relay.Hold(true);
        } else {
            GiveUpOnTheSession(relay, *connection);
            relay.Silent(silence == "silent");
            relay.GreetLateThenSilent(silence == "greeted late" ? lateGreeting : 0);
            relay.NeverTake(silence == "never taken");
        }

        QList<Failure> failures;
        const EventLoopGaps gaps;
        RunAsAction([&] {
            failures << FailureWithEndingOf([&] { ReadOne(*connection, "SELECT COUNT(*) AS n FROM t", "n"); });
            failures << FailureWithEndingOf([&] { Execute(*connection, "INSERT INTO t (id) VALUES (1)"); });
            for (int read = 0; read < statements - 2; ++read)
                failures << FailureWithEndingOf([&] { ReadOne(*connection, "SELECT COUNT(*) AS n FROM t", "n"); });
        });
        const qint64 longest = gaps.Longest();
        qInfo("the event loop's longest gap in the action: %lld ms", longest);
        const qint64 bound = silence == "held" ? Settings::DatabaseCommandTimeout() * 1000 + moment : moment;
        QVERIFY2(longest <= bound, qPrintable(QString("the action held the event loop %1 ms").arg(longest)));
        QCOMPARE(failures.size(), statements);
        QVERIFY(!failures.first().message.isEmpty());
        for (const Failure &failure : std::as_const(failures)) {
            QCOMPARE(failure.message, failures.first().message);
            QCOMPARE(failure.ending, EOleException::Ending::Answered);
        }

        relay.Hold(false);
        relay.Silent(false);
        relay.GreetLateThenSilent(0);
        relay.NeverTake(false);
        int rows = -1;
        RunAsAction([&] { rows = VarToInt(ReadOne(*connection, "SELECT COUNT(*) AS n FROM t", "n")); });
        QCOMPARE(rows, 0);
        QCOMPARE(Listed(first), 0);
    }

    // A printout's new connection finds the server silent while the program's own connection holds
    // the table locks of a change: the change lets them go all the same, within the action, and
    // another client has the table at once.
    void locksAreLetGoWhateverTheActionFoundOfTheServer()
    {
        TcpRelay relay;
        const std::unique_ptr<TADOConnection> connection = Connected(relay, scratch->Name());
        Execute(*connection, "LOCK TABLES t WRITE");
        relay.Silent(true);

        QString found, unlocked = "not run";
        RunAsAction([&] {
            TADOConnection printout;
            printout.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
            printout.ConnectionTimeout = TADOConnection::ShortConnectionTimeout;
            found = FailureOf([&] { printout.Open(); });
            unlocked = FailureOf([&] { Execute(*connection, "UNLOCK TABLES"); });
        });
        QVERIFY(!found.isEmpty());
        QCOMPARE(unlocked, QString());
        QVERIFY(!connection->TablesLocked());
        QSqlQuery second(scratch->Connection());
        QVERIFY(second.exec("SET SESSION lock_wait_timeout = 1"));
        QVERIFY2(second.exec("LOCK TABLES t WRITE"), qPrintable(second.lastError().text()));
        QVERIFY(second.exec("UNLOCK TABLES"));
    }

    // What an action leaves for its end all runs, also after a piece of it that throws, and the
    // servers it found silent are tried again by the next action.
    void theMarkEndsWithItsActionWhateverItsEndMeets()
    {
        const QString server = "127.0.0.1:1";
        QStringList ran;
        RunAsAction([&] {
            ActionEnd::After([] { throw Exception("The work left for the end failed."); });
            ActionEnd::After([&] { ran << "after"; });
            SilentServers::Found(server, ENoAnswer("No answer.", 2013));
            ActionEnd::Last([&] { ran << "last"; });
        });
        QCOMPARE(ran, (QStringList{"after", "last"}));
        QString checked = "not run";
        RunAsAction([&] { checked = FailureOf([&] { SilentServers::Check(server); }); });
        QCOMPARE(checked, QString());
    }

    // A look of the event loop that the server holds up (its read of the process list sleeps on
    // the server) at a statement limit of an hour gives way within a moment to a statement, which
    // then looks itself and runs, to the end of the connection and to the end of the program. A
    // statement that finds new connections greeted late and then unanswered waits for its own
    // look alone, within the moment, and fails.
    void aStalledLookGivesWayWithinAMoment_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("silentAfter");  // new connections are greeted late, then get no answer
        QTest::newRow("a statement comes") << "statement" << false;
        QTest::newRow("a statement comes, new connections greeted late, then silent") << "statement" << true;
        QTest::newRow("the connection goes") << "connection" << false;
        QTest::newRow("the program ends") << "program" << false;
    }

    void aStalledLookGivesWayWithinAMoment()
    {
        QFETCH(QString, end);
        QFETCH(bool, silentAfter);
        TcpRelay relay;
        std::unique_ptr<TADOConnection> connection = Connected(relay, scratch->Name(), Settings::maxCommandTimeout);
        const int first = ConnectionId(*connection);
        GiveUpOnTheSession(relay, *connection);
        relay.Rewrite(lookedAt, stalled);
        relay.Start();
        QTRY_VERIFY_WITH_TIMEOUT(!scratch->Scalar(stalledOnServer).isNull(), 10000);
        relay.Rewrite({}, {});
        relay.GreetLateThenSilent(silentAfter ? lateGreeting : 0);

        QElapsedTimer waited;
        waited.start();
        if (end == "statement") {
            int one = 0;
            const QString failure = FailureOf([&] { one = VarToInt(ReadOne(*connection, "SELECT 1 AS n", "n")); });
            QVERIFY2(failure.isEmpty() == !silentAfter, qPrintable(failure));
            if (!silentAfter)
                QCOMPARE(one, 1);
        } else if (end == "connection") {
            connection.reset();
        } else {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        const qint64 elapsed = waited.elapsed();
        qInfo("held %lld ms", elapsed);
        // A statement then looks itself; an end of the connection or the program waits for nothing.
        const qint64 bound = end == "statement" ? moment : atOnce;
        QVERIFY2(elapsed <= bound, qPrintable(QString("the look held it %1 ms").arg(elapsed)));
        // Only a look that went on would have ended the session given up on.
        const bool ended = end == "statement" && !silentAfter;
        QCOMPARE(Listed(first), ended ? 0 : 1);
        if (!ended)
            scratch->KillConnection(first);
    }
};

QTEST_MAIN(AdoSilentServerTest)
#include "AdoSilentServerTest.moc"
