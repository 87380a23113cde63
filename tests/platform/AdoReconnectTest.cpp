#include "platform/ado/Ado.h"
#include "platform/ado/StatementWaitNotice.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "tests/support/AdoCalls.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/EventLoopGaps.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TcpRelay.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <thread>

namespace
{
const QString &busy = HeldTableLock::writeBusy;

// Shows a real message box, as the program tells a failure, runs opened from its event loop, and
// leaves the box open until done holds (asked every 100 ms, for 30 seconds at most). True when
// done held while the box was open.
bool HeldWhileABoxIsOpen(const std::function<void()> &opened, const std::function<bool()> &done)
{
    bool held = false;
    bool begun = false;
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!begun) {
            begun = true;
            opened();
            return;
        }
        held = done();
        if (held || deadline.hasExpired())
            box->done(QMessageBox::Ok);
    });
    tick.start();
    Prompt::ShowMessage("The change could not be saved.");
    return held;
}

// The longest time, in milliseconds, that a ticker of 10 ms waited for the event loop while it
// ran for the time given.
qint64 LongestTickGap(std::chrono::milliseconds running)
{
    const EventLoopGaps gaps;
    QEventLoop loop;
    QTimer::singleShot(running, &loop, &QEventLoop::quit);
    loop.exec();
    return gaps.Longest();
}

// A connection whose new sessions take the names given as their marks, in order.
class NamedMarksConnection : public TADOConnection
{
public:
    explicit NamedMarksConnection(const QStringList &marks) : names(marks) {}

protected:
    QString NewMark() const override { return names.at(next++); }

private:
    QStringList names;
    mutable int next = 0;
};

// What is told of a write whose session could not be looked at, whatever the server's reason.
bool IsUnseen(const QString &failure)
{
    const QStringList around = TADOConnection::UnseenText("|").split('|');
    return failure.startsWith(around.first()) && failure.endsWith(around.last());
}
}

// A server connection that goes away in the middle of a session (killed from a second
// connection, or a server that stops) is replaced by a new one; reads run once more there,
// writes never.
class AdoReconnectTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> scratch;

    int Count(const QString &where)
    {
        return scratch->Scalar("SELECT COUNT(*) FROM t WHERE " + where).toInt();
    }

    // A second client takes a write lock on the table within a second.
    bool AnotherClientCanLock() const
    {
        bool locked = false;
        {
            QSqlDatabase other = ScratchDatabase::ServerConnection("another_client");
            QSqlQuery query(other);
            locked = query.exec("USE `" + scratch->Name() + "`") && query.exec("SET SESSION lock_wait_timeout = 1")
                     && query.exec("LOCK TABLES t WRITE") && query.exec("UNLOCK TABLES");
            other.close();
        }
        QSqlDatabase::removeDatabase("another_client");
        return locked;
    }

    void Execute20Rows() const
    {
        for (int id = 1; id <= 20; ++id)
            scratch->Exec(QString("INSERT INTO t (id) VALUES (%1)").arg(id));
    }

    // The network fails under a statement where only the client notices, and stays down: the
    // program cannot look at the session it gave up on, which the server still holds with its
    // table locks or its statement. A write is told as one that may have been saved, a read with
    // the server's message.
    static void SessionsGivenUpOn()
    {
        ARunningWriteGivenUpOn();
        QTest::newRow("idle, holding table locks, a write lost")
            << "LOCK TABLES t WRITE" << QString() << "INSERT INTO t (id) VALUES (121)" << true << 0;
        QTest::newRow("idle, holding table locks, a read lost")
            << "LOCK TABLES t WRITE" << QString() << "SELECT COUNT(*) AS n FROM t" << false << 0;
        QTest::newRow("a read waiting for a lock")
            << "SET SESSION lock_wait_timeout = 60" << "t WRITE" << "SELECT COUNT(*) AS n FROM t" << false << 0;
        QTest::newRow("table locks waiting for a lock")
            << "SET SESSION lock_wait_timeout = 60" << "t READ" << "LOCK TABLES t WRITE" << false << 0;
    }

    // The columns of those sessions, and a write that waits for a second client's lock.
    static void ARunningWriteGivenUpOn()
    {
        QTest::addColumn<QString>("before");          // what the session did before
        QTest::addColumn<QString>("secondClient");    // the lock a second client holds meanwhile
        QTest::addColumn<QString>("statement");       // the statement whose answer is lost
        QTest::addColumn<bool>("writes");
        QTest::addColumn<int>("changed");             // rows of the 20 that the statement changed
        QTest::newRow("a write waiting for a lock")
            << "SET SESSION lock_wait_timeout = 60" << "t READ" << "UPDATE t SET id = id + 100" << true << 20;
    }

    // A session given up on, through a relay that refuses new connections afterwards.
    struct GivenUp
    {
        TcpRelay relay;
        TADOConnection connection;
        std::unique_ptr<HeldTableLock> lock;    // the second client's
        std::thread releaser;                   // lets it go once the program looks at the session
        int first = 0;                          // the session's id

        ~GivenUp() { LetGo(); }
        // The second client lets go of its lock.
        void LetGo()
        {
            if (releaser.joinable())
                releaser.join();
            lock.reset();
        }
    };

    // The session given up on as the row says. The second client's lock, if any, is let go once
    // the program looks at the session, unless the test lets it go itself.
    void GiveUpOnASession(GivenUp &session, bool letGoOnLook = true)
    {
        TcpRelay &relay = session.relay;
        TADOConnection &connection = session.connection;
        std::unique_ptr<HeldTableLock> &lock = session.lock;
        int &first = session.first;
        QFETCH(QString, before);
        QFETCH(QString, secondClient);
        QFETCH(QString, statement);
        QFETCH(bool, writes);
        Execute20Rows();
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.ConnectionTimeout = 2;
        connection.RunningStatementWait = 30;
        connection.Open();
        first = ConnectionId(connection);
        Execute(connection, before);
        // No new connection may slip in between.
        const auto networkDown = [&relay] {
            relay.Refuse();
            relay.CutClients();
        };

        const auto lose = [&] {
            return FailureWithEndingOf([&] {
                if (statement.startsWith("SELECT"))
                    ReadOne(connection, statement, "n");
                else
                    Execute(connection, statement);
            });
        };
        Failure failure;
        if (secondClient.isEmpty()) {
            networkDown();
            failure = lose();
        } else {
            lock = std::make_unique<HeldTableLock>(scratch->Name(), secondClient);
            ClientAtLockWait atWait(scratch->Name(), networkDown);
            failure = lose();
            QCOMPARE(atWait.Failure(), QString());
        }
        if (!secondClient.isEmpty() && letGoOnLook) {
            // Held until the program looks at the session once the network is back (the relay takes
            // the look's connection), so that the statement still waits for it when the program
            // gives up on it, and ends while the program looks at it or waits for it.
            const int taken = relay.Connections();
            session.releaser = std::thread([&session, taken] {
                const QDeadlineTimer deadline(std::chrono::seconds(60));
                while (session.relay.Connections() <= taken && !deadline.hasExpired())
                    QThread::msleep(10);
                session.lock->Release();
            });
        }
        if (writes) {
            QVERIFY2(IsUnseen(failure.message), qPrintable(failure.message));
            QCOMPARE(failure.ending, EOleException::Ending::Unknown);
        } else {
            QVERIFY2(failure.message.contains("127.0.0.1"), qPrintable(failure.message));
        }
        QCOMPARE(Listed(first), 1);
    }

    static QString ListedQuery(int session)
    {
        return QString("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = %1").arg(session);
    }

    int Listed(int session) const
    {
        return scratch->Scalar(ListedQuery(session)).toInt();
    }

    // The second client lets go of its lock: every row the statement was to change is changed,
    // and no table lock stays with the session given up on.
    void NothingStaysLocked(GivenUp &session)
    {
        QFETCH(int, changed);
        session.LetGo();
        QCOMPARE(Count("id > 100"), changed);
        QVERIFY(AnotherClientCanLock());
    }

    // The next statement sees the session given up on gone, and nothing stays locked.
    void EndedBeforeTheNextStatement(GivenUp &session)
    {
        QCOMPARE(VarToInt(ReadOne(session.connection, ListedQuery(session.first), "n")), 0);
        NothingStaysLocked(session);
    }
    // What the user is shown while the program waits for a running statement.
    struct NoticeRecorder : StatementWaitNotice
    {
        bool begun = false;
        bool ended = false;
        std::function<void()> meanwhile;    // once, as the events that the wait lets through
        void Begin(int) override { begun = true; }
        void Waited(int) override
        {
            if (meanwhile)
                std::exchange(meanwhile, nullptr)();
        }
        void End() override { ended = true; }
    };

private Q_SLOTS:
    void init()
    {
        scratch = std::make_unique<ScratchDatabase>();
        scratch->Exec("CREATE TABLE t (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    }

    void cleanup() { scratch.reset(); }

    void aReadAfterAKillRunsOnANewSession()
    {
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(Settings::DatabasePort());
        connection.Open();
        Execute(connection, "USE `" + scratch->Name() + "`");
        const int first = ConnectionId(connection);
        scratch->KillConnection(first);

        TADOQuery query(&connection);
        query.SQL->Add("SELECT CONNECTION_ID() AS id, @@SESSION.sql_mode AS mode, DATABASE() AS db, "
                       "@@character_set_client AS client, COUNT(*) AS n FROM t WHERE id > :p_id");
        query.Parameters->ParamByName("p_id")->Value = 0;
        query.Open();
        QVERIFY(VarToInt(query.FieldByName("id")->Value()) != first);
        QCOMPARE(VarToStr(query.FieldByName("mode")->Value()), QString("NO_ENGINE_SUBSTITUTION"));
        QCOMPARE(VarToStr(query.FieldByName("db")->Value()), scratch->Name());
        QCOMPARE(VarToStr(query.FieldByName("client")->Value()), QString("utf8mb4"));
        QVERIFY(connection.Connected());
    }

    void theDatabaseOfTheConnectionStringStays()
    {
        TADOConnection report;
        report.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        report.Open();
        scratch->KillConnection(ConnectionId(report));
        QCOMPARE(VarToStr(ReadOne(report, "SELECT DATABASE() AS db", "db")), scratch->Name());
    }

    void aWriteAfterAKillIsNeverReplayed()
    {
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        connection.Open();
        Execute(connection, "INSERT INTO t (id) VALUES (1)");
        const int first = ConnectionId(connection);
        scratch->KillConnection(first);

        const QString failure = FailureOf([&] { Execute(connection, "INSERT INTO t (id) VALUES (2)"); });
        QVERIFY2(!failure.isEmpty(), "the write ran");
        QCOMPARE(Count("id=2"), 0);
        // The statement after it runs on a new connection.
        Execute(connection, "INSERT INTO t (id) VALUES (3)");
        QCOMPARE(Count("id=3"), 1);
        QVERIFY(ConnectionId(connection) != first);
    }

    void aWorkersOwnConnectionIsRepairedAlone()
    {
        TADOConnection gui;
        gui.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        gui.Open();
        const int guiId = ConnectionId(gui);

        QSemaphore idRead, killed;
        int workerId = 0, workerRead = -1;
        QString failure;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                std::unique_ptr<TADOConnection> own(gui.CloneForThisThread());
                workerId = ConnectionId(*own);
                idRead.release();
                killed.acquire();
                workerRead = VarToInt(ReadOne(*own, "SELECT COUNT(*) AS n FROM t", "n"));
            } catch (const std::exception &error) {
                failure = error.what();
                idRead.release();
            }
        }));
        worker->start();
        idRead.acquire();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        scratch->KillConnection(workerId);
        killed.release();
        QVERIFY(worker->wait(60000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(workerRead, 0);
        QCOMPARE(ConnectionId(gui), guiId);
    }

    // A second client holds a table lock past the timeout: the server ends the write's wait at its
    // own limit, before the client stops waiting. The write is told as waiting for a lock and
    // never lands, also once the lock is gone; the connection goes on.
    void aWriteThatWaitsForALockPastTheTimeoutNeverLands()
    {
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.Open();
        QString failure;
        {
            const HeldTableLock lock(scratch->Name(), "t READ");
            failure = FailureOf([&] { Execute(connection, "INSERT INTO t (id) VALUES (1)"); });
        }
        QCOMPARE(failure, busy);
        // The session runs one statement at a time: once the next one is in, the first can no
        // longer land.
        Execute(connection, "INSERT INTO t (id) VALUES (2)");
        QCOMPARE(Count("id=2"), 1);
        QCOMPARE(Count("id=1"), 0);
    }

    // A write waits for a second client's table lock (the server's own limit on lock waits lifted
    // here), which is let go while it waits, as the program looks at it once its answer was lost,
    // or while the program waits for it to end. A write killed after it got its lock would keep
    // some of its rows: it is never ended, changes all of its rows, and is told only once it has
    // ended, as one whose answer was lost, never as one that changed nothing.
    void aWriteThatWaitsForALockIsNeverEnded_data()
    {
        QTest::addColumn<QString>("letGo");
        QTest::addColumn<bool>("answerLost"); // the lock outlasts the client's wait for the answer
        QTest::newRow("while it waits") << "waiting" << false;
        QTest::newRow("as the program looks at it") << "look" << true;
        QTest::newRow("while the program waits for it") << "notice" << true;
    }

    void aWriteThatWaitsForALockIsNeverEnded()
    {
        QFETCH(QString, letGo);
        QFETCH(bool, answerLost);
        scratch->Exec("CREATE TABLE pictures (id INT NOT NULL, changed INT NOT NULL DEFAULT 0, img LONGBLOB) "
                      "ENGINE=MyISAM DEFAULT CHARSET=latin1");
        for (int id = 1; id <= 20; ++id)
            scratch->Exec(QString("INSERT INTO pictures (id, img) VALUES (%1, REPEAT('x', 1048576))").arg(id));
        TcpRelay relay;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.Open();
        Execute(connection, "SET SESSION lock_wait_timeout = 60");
        const QString update = "UPDATE pictures SET changed = 1, img = REVERSE(img)";
        Failure failure;
        int runningWhenTold = -1;
        {
            HeldTableLock lock(scratch->Name(), "pictures READ",
                               letGo == "waiting" ? HeldTableLock::Until::WaitedFor : HeldTableLock::Until::Released);
            NoticeRecorder notice;
            if (letGo == "look")
                relay.WhenSent("PROCESSLIST", [&lock] { lock.Release(); });
            else if (letGo == "notice")
                notice.meanwhile = [&lock] { lock.Release(); };
            StatementWaitNotice::Install(&notice);
            failure = FailureWithEndingOf([&] { Execute(connection, update); });
            StatementWaitNotice::Install(nullptr);
            runningWhenTold =
                scratch->Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = '" + update + "'").toInt();
        }
        QCOMPARE(scratch->Scalar("SELECT COUNT(*) FROM pictures WHERE changed = 1").toInt(), 20);
        if (answerLost)
            QVERIFY2(!failure.message.isEmpty(), "the answer came");
        // An answer that came may come before the server lists the statement as over.
        if (!failure.message.isEmpty()) {
            QCOMPARE(failure.message, connection.FinishedText());
            QCOMPARE(failure.ending, EOleException::Ending::Unknown);
            QCOMPARE(runningWhenTold, 0);
        }
    }

    // A write whose answer was lost is told one way, whatever the look at its session finds: the
    // write over and its session idle (the network lost the answer of a write that had ended, as a
    // look that comes late finds it on a busy machine), or the write still waiting for a lock,
    // waited for to its end.
    void aWriteWhoseAnswerWasLostIsToldOneWay_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("found idle") << false;
        QTest::newRow("found running, waited for to its end") << true;
    }

    void aWriteWhoseAnswerWasLostIsToldOneWay()
    {
        QFETCH(bool, running);
        Execute20Rows();
        TcpRelay relay;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.Open();
        const int first = ConnectionId(connection);
        const QString update = "UPDATE t SET id = id + 100";
        Failure failure;
        if (running) {
            Execute(connection, "SET SESSION lock_wait_timeout = 60");
            HeldTableLock lock(scratch->Name(), "t READ");
            NoticeRecorder notice;
            notice.meanwhile = [&lock] { lock.Release(); };
            StatementWaitNotice::Install(&notice);
            failure = FailureWithEndingOf([&] { Execute(connection, update); });
            StatementWaitNotice::Install(nullptr);
            QVERIFY(notice.begun);
        } else {
            relay.LoseAnswerOf(update.toUtf8());
            failure = FailureWithEndingOf([&] { Execute(connection, update); });
        }
        QCOMPARE(failure.message, TADOConnection::FinishedText());
        QCOMPARE(failure.ending, EOleException::Ending::Unknown);
        QCOMPARE(Count("id > 100"), 20);
        QCOMPARE(Listed(first), 0);
    }

    // A write that runs past the client's timeout without waiting for any lock (a trigger sleeps
    // a little per row) is never stopped halfway: the program waits for it in sight, and reports
    // only once it has ended, with every row changed. A wait that runs out says the statement may
    // still run, and the statement still completes.
    void aRunningWriteIsWaitedForToItsEnd_data()
    {
        QTest::addColumn<int>("waitLimit");
        QTest::addColumn<int>("ending");
        QTest::newRow("it ends within the wait") << 60 << int(EOleException::Ending::Unknown);
        QTest::newRow("the wait runs out") << 1 << int(EOleException::Ending::StillRunning);
    }

    void aRunningWriteIsWaitedForToItsEnd()
    {
        QFETCH(int, waitLimit);
        QFETCH(int, ending);
        Execute20Rows();
        scratch->Exec("CREATE TRIGGER slow_rows BEFORE UPDATE ON t FOR EACH ROW SET NEW.id = NEW.id + 0 * SLEEP(0.2)");
        NoticeRecorder notice;
        StatementWaitNotice::Install(&notice);
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.RunningStatementWait = waitLimit;
        connection.Open();
        int endedAs = -1;
        QString failure;
        try {
            Execute(connection, "UPDATE t SET id = id + 100");
        } catch (const EOleException &error) {
            endedAs = int(error.StatementEnding);
            failure = error.Message;
        }
        // A read of the table would wait for the statement: the process list tells whether it runs.
        const int runningWhenTold =
            scratch->Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = 'UPDATE t SET id = id + 100'")
                .toInt();
        StatementWaitNotice::Install(nullptr);

        // Never stopped halfway: every row changed, and told only once it had ended, unless the
        // wait ran out.
        QCOMPARE(Count("id > 100"), 20);
        const bool ended = ending == int(EOleException::Ending::Unknown);
        QCOMPARE(runningWhenTold, ended ? 0 : 1);
        QCOMPARE(endedAs, ending);
        if (ended)
            QCOMPARE(failure, connection.FinishedText());
        else
            QVERIFY2(failure.contains("may still be working on it"), qPrintable(failure));
        QVERIFY(notice.begun && notice.ended);
        // The connection goes on.
        QCOMPARE(VarToInt(ReadOne(connection, "SELECT COUNT(*) AS n FROM t", "n")), 20);
    }

    // The network dropped an idle connection on the client's side only: the server still lists
    // the session, idle. A read runs once more on a new connection without a word; a write fails
    // at once, as one whose answer was lost, and is not sent again. The old session is ended, so
    // that no table lock stays with it.
    void aStatementAfterAnIdleConnectionWasDropped_data()
    {
        QTest::addColumn<bool>("read");
        QTest::newRow("a read") << true;
        QTest::newRow("a write") << false;
    }

    void aStatementAfterAnIdleConnectionWasDropped()
    {
        QFETCH(bool, read);
        Execute20Rows();
        TcpRelay relay;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.Open();
        const int first = ConnectionId(connection);
        relay.CutClients();
        QCOMPARE(scratch->Scalar(QString("SELECT COMMAND FROM information_schema.PROCESSLIST WHERE ID = %1").arg(first))
                     .toString(),
                 QString("Sleep"));

        int rows = -1;
        const Failure failure = FailureWithEndingOf([&] {
            if (read)
                rows = VarToInt(ReadOne(connection, "SELECT COUNT(*) AS n FROM t", "n"));
            else
                Execute(connection, "INSERT INTO t (id) VALUES (21)");
        });
        if (read) {
            QCOMPARE(failure.message, QString());
            QCOMPARE(rows, 20);
        } else {
            QVERIFY(!failure.message.isEmpty());
            QCOMPARE(failure.ending, EOleException::Ending::Unknown);
            QCOMPARE(Count("TRUE"), 20);
        }
        QVERIFY(ConnectionId(connection) != first);
        QCOMPARE(Listed(first), 0);
    }

    // Once the server answers again, the session given up on is looked at before the next
    // statement runs: ended when it is idle, reads or waits for its table locks, waited for when
    // it writes (never ended: every row changed). Then another client can lock the table.
    void aSessionGivenUpOnIsLookedAtOnceTheServerAnswersAgain_data() { SessionsGivenUpOn(); }

    void aSessionGivenUpOnIsLookedAtOnceTheServerAnswersAgain()
    {
        GivenUp session;
        GiveUpOnASession(session);
        if (QTest::currentTestFailed())
            return;

        session.relay.Start();
        EndedBeforeTheNextStatement(session);
    }

    // The same while the program runs nothing: its message box stays open. The session is looked
    // at from the event loop within seconds of the server answering again, and another client
    // gets the table while the box is still open.
    void aSessionGivenUpOnIsLookedAtWhileABoxStaysOpen_data() { SessionsGivenUpOn(); }

    void aSessionGivenUpOnIsLookedAtWhileABoxStaysOpen()
    {
        NoticeRecorder notice;
        StatementWaitNotice::Install(&notice);
        GivenUp session;
        GiveUpOnASession(session);
        bool freed = false;
        if (!QTest::currentTestFailed())
            freed = HeldWhileABoxIsOpen([&] { session.relay.Start(); },
                                        [&] { return Listed(session.first) == 0 && AnotherClientCanLock(); });
        StatementWaitNotice::Install(nullptr);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(freed);
        QCOMPARE(notice.begun, notice.ended);
        NothingStaysLocked(session);
    }

    // A server that takes the look's connection and never answers, or passes the handshake and
    // stalls the look's read of the process list, holds the look up to its timeouts, never the
    // event loop: a ticker of 10 ms is served throughout. The session stays until the server
    // answers again, and is then ended from the event loop.
    void theLookNeverHoldsTheEventLoop_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("a server that never answers") << true;
        QTest::newRow("the look's answer stalls") << false;
    }

    void theLookNeverHoldsTheEventLoop()
    {
        QFETCH(bool, silent);
        TcpRelay relay;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.CommandTimeout = 2;
        connection.ConnectionTimeout = 2;
        connection.Open();
        const int first = ConnectionId(connection);
        relay.Refuse();
        relay.CutClients();
        QVERIFY(!FailureOf([&] { ConnectionId(connection); }).isEmpty());

        if (silent)
            relay.Silent(true);
        else
            relay.Rewrite("COMMAND, STATE", "SLEEP(9),STATE");
        relay.Start();
        LogCapture log;
        const qint64 longest = LongestTickGap(std::chrono::seconds(6));
        qInfo("the event loop's longest gap: %lld ms", longest);
        QVERIFY2(longest < 500, qPrintable(QString("the event loop waited %1 ms").arg(longest)));
        QVERIFY2(!log.Lines().filter("could not be looked at yet").isEmpty(), "no look met the server");
        QCOMPARE(Listed(first), 1);

        relay.Silent(false);
        relay.Rewrite({}, {});
        QTRY_COMPARE_WITH_TIMEOUT(Listed(first), 0, 20000);
    }

    // A look of the event loop that the server holds up (it stalls the look's read of the
    // process list) gives way: a statement stops it and looks itself before it runs, and a
    // connection that goes ends it. Nothing of the stopped look comes afterwards (it would tell
    // how it ended once its read was over), and it ended nothing.
    void aLookOfTheEventLoopGivesWay_data()
    {
        QTest::addColumn<bool>("statement");
        QTest::newRow("a statement comes") << true;
        QTest::newRow("the connection goes") << false;
    }

    void aLookOfTheEventLoopGivesWay()
    {
        QFETCH(bool, statement);
        TcpRelay relay;
        auto connection = std::make_unique<TADOConnection>();
        connection->ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection->CommandTimeout = 2;
        connection->ConnectionTimeout = 2;
        connection->Open();
        const int first = ConnectionId(*connection);
        relay.Refuse();
        relay.CutClients();
        QVERIFY(!FailureOf([&] { ConnectionId(*connection); }).isEmpty());

        LogCapture log;
        relay.Rewrite("COMMAND, STATE", "SLEEP(9),STATE");
        relay.Start();
        const QString stalled = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(9)%'";
        QTRY_VERIFY_WITH_TIMEOUT(scratch->Scalar(stalled).toInt() > 0, 10000);
        relay.Rewrite({}, {});
        if (statement)
            QCOMPARE(VarToInt(ReadOne(*connection, "SELECT 1 AS n", "n")), 1);
        else
            connection.reset();
        const QStringList told = log.Lines();
        // By the end of the stalled read on the server, and a moment after, a look that went on
        // would have told how it ended.
        QTRY_COMPARE_WITH_TIMEOUT(scratch->Scalar(stalled).toInt(), 0, 20000);
        QTest::qWait(1000);
        QCOMPARE(log.Lines(), told);
        QCOMPARE(Listed(first), statement ? 0 : 1);
    }

    // While the program waits for a write given up on, the events that the wait lets through
    // reach the connection: nothing runs beside that write, a statement is refused.
    void aStatementWhileAWriteGivenUpOnIsWaitedForIsRefused_data() { ARunningWriteGivenUpOn(); }

    void aStatementWhileAWriteGivenUpOnIsWaitedForIsRefused()
    {
        GivenUp session;
        NoticeRecorder notice;
        QString meanwhile = "not sent";
        // The write runs on while the program waits for it, until this statement has been refused.
        notice.meanwhile = [&] {
            meanwhile = FailureOf([&] { ReadOne(session.connection, "SELECT 1 AS n", "n"); });
            session.lock->Release();
        };
        StatementWaitNotice::Install(&notice);
        GiveUpOnASession(session, false);
        QString failure;
        if (!QTest::currentTestFailed()) {
            session.relay.Start();
            // The wait for the write comes before this statement.
            failure = FailureOf([&] { ReadOne(session.connection, "SELECT 1 AS n", "n"); });
        }
        StatementWaitNotice::Install(nullptr);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(meanwhile, TADOConnection::StillWaitingText());
        QCOMPARE(failure, QString());
        EndedBeforeTheNextStatement(session);
    }

    // The process list cannot be read when the session given up on is looked at: nothing is
    // ended on a guess. The next statement fails with the server's message and the session
    // stays; once the list can be read again, it is looked at before the statement after that.
    void aSessionThatCannotBeLookedAtIsNeverEnded_data() { SessionsGivenUpOn(); }

    void aSessionThatCannotBeLookedAtIsNeverEnded()
    {
        GivenUp session;
        GiveUpOnASession(session);
        if (QTest::currentTestFailed())
            return;

        session.relay.Rewrite("PROCESSLIST", "PROCESSLISX");
        session.relay.Start();
        const Failure failure = FailureWithEndingOf([&] { ReadOne(session.connection, "SELECT 1 AS n", "n"); });
        QCOMPARE(Listed(session.first), 1);
        QVERIFY2(failure.message.contains("PROCESSLISX"), qPrintable(failure.message));
        QCOMPARE(failure.ending, EOleException::Ending::Answered);

        session.relay.Rewrite({}, {});
        EndedBeforeTheNextStatement(session);
    }

    // The server does not end the session given up on when told to (the relay turns the KILL
    // into a statement that does nothing): the next statement fails once the wait for its end
    // runs out, with what the session was: a read or a wait for locks changed nothing, a write
    // may have been saved. The session stays remembered and is ended before the statement after.
    void aSessionThatDoesNotEndIsToldForWhatItRan_data() { SessionsGivenUpOn(); }

    void aSessionThatDoesNotEndIsToldForWhatItRan()
    {
        QFETCH(bool, writes);
        GivenUp session;
        GiveUpOnASession(session);
        if (QTest::currentTestFailed())
            return;

        session.relay.Rewrite("KILL CONNECTION ", "DO 0+           ");
        session.relay.Start();
        const Failure failure = FailureWithEndingOf([&] { ReadOne(session.connection, "SELECT 1 AS n", "n"); });
        QVERIFY2(failure.message.startsWith("The database was told to end the session"), qPrintable(failure.message));
        QVERIFY2(!failure.message.contains("may still change"), qPrintable(failure.message));
        if (writes) {
            QVERIFY2(failure.message.contains("whether it was saved is not known"), qPrintable(failure.message));
            QCOMPARE(failure.ending, EOleException::Ending::Unknown);
        } else {
            QVERIFY2(failure.message.contains("nothing of it changed the data"), qPrintable(failure.message));
            QCOMPARE(failure.ending, EOleException::Ending::Answered);
        }
        QCOMPARE(Listed(session.first), 1);

        session.relay.Rewrite({}, {});
        EndedBeforeTheNextStatement(session);
    }

    // A new session whose mark a second client holds already is not used: the connection closes
    // it and opens another one, three in all, and then fails, saying why.
    void aSessionWithoutItsMarkIsNotUsed_data()
    {
        QTest::addColumn<int>("held");  // of the names the connection's sessions take, in order
        QTest::newRow("the first name held") << 1;
        QTest::newRow("two names held") << 2;
        QTest::newRow("every name held") << 3;
    }

    void aSessionWithoutItsMarkIsNotUsed()
    {
        QFETCH(int, held);
        const QString stem = "domusterra_" + QUuid::createUuid().toString(QUuid::Id128) + "_";
        const QStringList names{stem + "1", stem + "2", stem + "3"};
        NamedMarksConnection connection(names);
        connection.ConnectionString = ConnectionString(Settings::DatabasePort(), scratch->Name());
        QString failure;
        int mine = -1;
        {
            QSqlDatabase other = ScratchDatabase::ServerConnection("mark_holder");
            QSqlQuery query(other);
            for (int name = 0; name < held; ++name)
                QVERIFY(query.exec("SELECT GET_LOCK('" + names.at(name) + "', 0)") && query.next()
                        && query.value(0).toInt() == 1);
            failure = FailureOf([&] { connection.Open(); });
            if (failure.isEmpty() && held < names.size())
                mine = VarToInt(ReadOne(connection,
                                        "SELECT IFNULL(IS_USED_LOCK('" + names.at(held) + "') = CONNECTION_ID(), 0) AS mine",
                                        "mine"));
            other.close();
        }
        QSqlDatabase::removeDatabase("mark_holder");
        if (held == names.size()) {
            QCOMPARE(failure, TADOConnection::UnmarkedText());
            QVERIFY(!connection.Connected());
        } else {
            QCOMPARE(failure, QString());
            QCOMPARE(mine, 1);
        }
    }

    // The server stops under a session and is started again: the session went with it. Another
    // client's session that got its id from the new server is never taken for it: it stays, and
    // the next statement runs.
    void aSessionOfAServerStartedAgainIsNeverTakenForOneGivenUpOn()
    {
        PrivateServer server;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(server.Port());
        connection.ConnectionTimeout = 2;
        connection.Open();
        const int first = ConnectionId(connection);
        server.Stop();
        QVERIFY(!FailureOf([&] { ConnectionId(connection); }).isEmpty());
        server.Start();

        int otherBefore = 0, otherAfter = 0;
        QString failure;
        {
            QSqlDatabase other = ScratchDatabase::ServerConnection("another_client");
            const auto idOfOther = [&other] {
                QSqlQuery query(other);
                return query.exec("SELECT CONNECTION_ID()") && query.next() ? query.value(0).toInt() : 0;
            };
            otherBefore = idOfOther();
            failure = FailureOf([&] { ConnectionId(connection); });
            otherAfter = idOfOther();
            other.close();
        }
        QSqlDatabase::removeDatabase("another_client");
        QCOMPARE(otherBefore, first);
        QCOMPARE(failure, QString());
        QCOMPARE(otherAfter, first);
    }

    // The server is gone (nothing listens on its port): a read fails once with the server's
    // message, the next one tries again, and once the server is back the reads go on.
    void aServerThatIsGoneFailsEachStatementOnce()
    {
        TcpRelay relay;
        TADOConnection connection;
        connection.ConnectionString = ConnectionString(relay.Port(), scratch->Name());
        connection.ConnectionTimeout = 2;
        connection.Open();
        const int first = ConnectionId(connection);
        relay.Stop();

        const auto read = [&] { return FailureOf([&] { ReadOne(connection, "SELECT COUNT(*) AS n FROM t", "n"); }); };
        const QString failure = read();
        QVERIFY2(failure.contains("127.0.0.1"), qPrintable(failure));
        QCOMPARE(read(), failure);
        QVERIFY(connection.Connected());

        relay.Start();
        QCOMPARE(VarToInt(ReadOne(connection, "SELECT COUNT(*) AS n FROM t", "n")), 0);
        QVERIFY(ConnectionId(connection) != first);
    }
};

QTEST_MAIN(AdoReconnectTest)
#include "AdoReconnectTest.moc"
