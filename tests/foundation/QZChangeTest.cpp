#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeReadingUnit.h"
#include "platform/ado/Ado.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/HeldRowLock.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramAction.h"
#include "tests/support/RealMessages.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TcpRelay.h"
#include "tests/support/WaitInSight.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace
{
// What came before the step at which a change fails.
enum class Before { Nothing, AnsweredWrite, LostWriteRunAgain };
// How that step ends, as the data layer or the change itself tells it.
enum class Ending { ServerError, Busy, LostAnswer, StillRunning, Unreachable, Refused };
// What an action did before the change that it waits for.
enum class First { TreeUnread, TreeUnreadInSentEvent, FailureTold };

const QString partly = "Part of the change may have been saved.\n\nPlease do it again to complete it.";
const QString refusal = "Product \"Hut\" no longer exists: it may have been finalized or deleted by another user.";
// The reason told when the database cannot be reached: the client library's own words.
const QString unreachable = "<the database cannot be reached>";

QString CouldNotBeSaved(const QString &reason)
{
    return "The change could not be saved.\n\n" + reason + "\n\nPlease try again.";
}

QString MayNotHaveBeenSaved(const QString &reason)
{
    return "The change may not have been saved.\n\n" + reason + "\n\nLook at the data before you try again.";
}

QString CouldNotBeCompleted(const QString &reason)
{
    return "The change could not be completed.\n\n" + reason;
}

QString Partly(const QString &reason)
{
    return partly + "\n\n" + reason;
}

// The text told for a lost answer at a timeout of 2 seconds.
QString Finished()
{
    TADOConnection connection;
    connection.CommandTimeout = 2;
    return connection.FinishedText();
}

// db, connected to the scratch database through the relay, for as long as it lives.
class RelayedDatabase
{
public:
    RelayedDatabase(const TcpRelay &relay, const ScratchDatabase &scratch)
    {
        const ScopedEnv port("DOMUSTERRA_DB_PORT", QByteArray::number(relay.Port()));
        db = new QZDatabase;
        connected = db->MySqlConnect("127.0.0.1") && db->SelectDatabase(scratch.Name());
    }
    ~RelayedDatabase()
    {
        delete db;
        db = nullptr;
    }
    RelayedDatabase(const RelayedDatabase &) = delete;
    RelayedDatabase &operator=(const RelayedDatabase &) = delete;

    bool connected = false;
};

// A scratch database with the tables of the changes. t takes their writes: id -1 is refused, and
// ids 101 and 102 wait for the rows 1 and 2 of gate, which a second client can hold. u is the
// table whose lock a change waits for.
class ChangeTables : public ScratchDatabase
{
public:
    ChangeTables()
    {
        Exec("CREATE TABLE t (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        Exec("CREATE TABLE u (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        Exec("CREATE TABLE gate (id INT PRIMARY KEY, passed INT NOT NULL DEFAULT 0) ENGINE=InnoDB");
        Exec("INSERT INTO gate (id) VALUES (1), (2)");
        Exec("CREATE TRIGGER t_written BEFORE INSERT ON t FOR EACH ROW IF NEW.id = -1 THEN " + FailingWrites::refusal
             + "; ELSEIF NEW.id > 100 THEN UPDATE gate SET passed = passed + 1 WHERE id = NEW.id - 100; END IF");
    }
};

// db connected to those tables through a relay, which can cut the connection.
class ChangeStage
{
public:
    const ChangeTables scratch;
    TcpRelay relay;
    const RelayedDatabase relayed{relay, scratch};
};

// Runs work within an event sent to an object, as an event that an action sends (a focus moved,
// a shortcut) runs: one depth of events below the action.
void InSentEvent(const std::function<void()> &work)
{
    class Receiver : public QObject
    {
    public:
        explicit Receiver(const std::function<void()> &work_) : work(work_) {}
        bool event(QEvent *event) override
        {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            work();
            return true;
        }

    private:
        const std::function<void()> &work;
    } receiver(work);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
}
}

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(First)

// Changes of several statements on db's connection, as the program tells their failures.
class QZChangeTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};

    // A write of t that waits at its gate row, which a second client holds past the program's wait
    // for its answer: until the program shows that it waits for the write to end, so that its
    // answer is lost and it ends in sight; or, outlasting that wait too, until the program has
    // given up on it.
    static void LostWrite(const ScratchDatabase &scratch, int gate, bool endsInSight = true)
    {
        HeldRowLock held(scratch, QString("gate WHERE id = %1").arg(gate));
        const WaitInSight sight([&held, endsInSight] {
            if (endsInSight)
                held.Release();
        });
        QZSql::Execute(QString("INSERT INTO t (id) VALUES (%1)").arg(100 + gate), {});
    }

    // The step at which the change fails, ending as told.
    static void FailingStep(Ending ending, ChangeStage &stage)
    {
        switch (ending) {
        case Ending::ServerError:
            QZSql::Execute("INSERT INTO t (id) VALUES (-1)", {});
            break;
        case Ending::Busy: {
            const HeldTableLock held(stage.scratch.Name(), "u READ");
            const QZTableLocks locks({"u"});
            break;
        }
        case Ending::LostAnswer:
            LostWrite(stage.scratch, 2);
            break;
        case Ending::StillRunning: {
            db->connection->RunningStatementWait = 1;
            const auto restore = qScopeGuard([] { db->connection->RunningStatementWait = 120; });
            LostWrite(stage.scratch, 2, false);
            break;
        }
        case Ending::Unreachable: {
            stage.relay.Refuse();
            stage.relay.CutClients();
            const QZTableLocks locks({"u"});
            break;
        }
        case Ending::Refused:
            throw EQZRefused(refusal);
        }
    }

    static bool Matches(const QString &told, const QString &expected)
    {
        if (!expected.contains(unreachable))
            return told == expected;
        const QStringList around = expected.split(unreachable);
        return told.startsWith(around.first()) && told.endsWith(around.last())
               && told.mid(around.first().size()).startsWith("Can't connect to ");
    }

private Q_SLOTS:
    // The network fails under a change's write and stays down: the program cannot look at the
    // write's session, so whether the write was saved is not known. That is what the user is
    // told, also by a change that runs again after a lost answer and cannot reach the database
    // for it, never that the change could not be saved.
    void aWriteWhoseSessionCouldNotBeLookedAtMayHaveBeenSaved_data()
    {
        QTest::addColumn<bool>("runsAgain");
        QTest::newRow("a change run once") << false;
        QTest::newRow("a change that runs again after a lost answer") << true;
    }

    void aWriteWhoseSessionCouldNotBeLookedAtMayHaveBeenSaved()
    {
        QFETCH(bool, runsAgain);
        ChangeStage stage;
        QVERIFY(stage.relayed.connected);
        const ScriptedPrompt prompt;
        int runs = 0;
        const auto change = [&](bool) {
            ++runs;
            const QZTableLocks locks({"t"});
            if (runs == 1) {
                stage.relay.Refuse();
                stage.relay.CutClients();
            }
            QZSql::Execute("INSERT INTO t (id) VALUES (1)", {});
        };
        RunAsAction([&] {
            QVERIFY(!QZChange::Write("QZChangeTest", QString(), [&] {
                if (runsAgain)
                    QZChange::RunToEnd(change);
                else
                    change(false);
            }));
        });

        QCOMPARE(runs, runsAgain ? 2 : 1);
        const QStringList told = prompt.Texts();
        QCOMPARE(told.size(), 1);
        const QStringList around = TADOConnection::UnseenText("|").split('|');
        QVERIFY2(told.first().startsWith("The change may not have been saved.\n\n" + around.first())
                     && told.first().endsWith(around.last() + "\n\nLook at the data before you try again."),
                 qPrintable(told.first()));
    }

    // One message for each way a change can fail, and it says one thing: what the change's own
    // text for a stop after some of its writes says (partly), or that it could not be saved, may
    // not have been saved, or could not be completed, with the reason; never "saved in part"
    // beside "nothing of it was changed", nor "could not be saved" beside "not known". A change
    // run again after a lost answer that fails before it writes anything is told by the lost
    // answer. Once the action is over, the window reads again what it shows when an answer was
    // lost.
    void eachEndingIsToldOnce_data()
    {
        QTest::addColumn<bool>("withPartly");
        QTest::addColumn<Before>("before");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("readAgain");
        const QString error = FailingWrites::message;
        const QString busy = TADOConnection::BusyText();
        const QString busyAfterWrites = TADOConnection::BusyAfterWritesText();
        const QString finished = Finished();
        const QString stillRunning = "The database has not finished the change within 3 seconds and may still be "
                                     "working on it, so nothing of it was taken back. Wait a few minutes and look at "
                                     "the data before you try again.";
        struct Row
        {
            const char *name;
            Before before;
            Ending ending;
            QString withPartly;
            QString without;
            bool readAgain;
        };
        const QList<Row> rows{
            // The refused write itself reached the table.
            {"server error", Before::Nothing, Ending::ServerError, Partly(error), CouldNotBeSaved(error), false},
            {"busy", Before::Nothing, Ending::Busy, CouldNotBeSaved(busy), CouldNotBeSaved(busy), false},
            {"lost answer", Before::Nothing, Ending::LostAnswer, Partly(finished), MayNotHaveBeenSaved(finished), true},
            {"still running", Before::Nothing, Ending::StillRunning, CouldNotBeCompleted(stillRunning),
             CouldNotBeCompleted(stillRunning), true},
            {"unreachable", Before::Nothing, Ending::Unreachable, CouldNotBeSaved(unreachable),
             CouldNotBeSaved(unreachable), false},
            {"refused", Before::Nothing, Ending::Refused, refusal, refusal, false},

            {"a write, server error", Before::AnsweredWrite, Ending::ServerError, Partly(error), CouldNotBeSaved(error),
             false},
            {"a write, busy", Before::AnsweredWrite, Ending::Busy, Partly(busyAfterWrites),
             CouldNotBeSaved(busyAfterWrites), false},
            {"a write, lost answer", Before::AnsweredWrite, Ending::LostAnswer, Partly(finished),
             MayNotHaveBeenSaved(finished), true},
            {"a write, still running", Before::AnsweredWrite, Ending::StillRunning, CouldNotBeCompleted(stillRunning),
             CouldNotBeCompleted(stillRunning), true},
            {"a write, unreachable", Before::AnsweredWrite, Ending::Unreachable, Partly(unreachable),
             CouldNotBeSaved(unreachable), false},
            {"a write, refused", Before::AnsweredWrite, Ending::Refused, refusal, refusal, false},

            // Run again, its own write refused.
            {"run again, server error", Before::LostWriteRunAgain, Ending::ServerError, Partly(error),
             CouldNotBeSaved(error), true},
            // Run again, nothing written: the lost answer.
            {"run again, busy", Before::LostWriteRunAgain, Ending::Busy, Partly(finished),
             MayNotHaveBeenSaved(finished), true},
            {"run again, lost answer", Before::LostWriteRunAgain, Ending::LostAnswer, Partly(finished),
             MayNotHaveBeenSaved(finished), true},
            {"run again, still running", Before::LostWriteRunAgain, Ending::StillRunning,
             CouldNotBeCompleted(stillRunning), CouldNotBeCompleted(stillRunning), true},
            {"run again, unreachable", Before::LostWriteRunAgain, Ending::Unreachable, Partly(finished),
             MayNotHaveBeenSaved(finished), true},
            {"run again, refused", Before::LostWriteRunAgain, Ending::Refused, refusal, refusal, true},
        };
        for (const Row &row : rows) {
            QTest::addRow("%s, partly", row.name)
                << true << row.before << row.ending << row.withPartly << row.readAgain;
            QTest::addRow("%s, no partly", row.name)
                << false << row.before << row.ending << row.without << row.readAgain;
        }
    }

    void eachEndingIsToldOnce()
    {
        QFETCH(bool, withPartly);
        QFETCH(Before, before);
        QFETCH(Ending, ending);
        QFETCH(QString, told);
        QFETCH(bool, readAgain);
        ChangeStage stage;
        QVERIFY(stage.relayed.connected);
        const ScriptedPrompt prompt;
        int readings = 0;
        QZSubsystems::RegisterTabReading(QZSubsystems::Tab::Domusterra, [&readings] { ++readings; });
        const auto unregister =
            qScopeGuard([] { QZSubsystems::RegisterTabReading(QZSubsystems::Tab::Domusterra, nullptr); });
        const auto change = [&](bool again) {
            if (before == Before::AnsweredWrite)
                QZSql::Execute("INSERT INTO t (id) VALUES (1)", {});
            if (before == Before::LostWriteRunAgain && !again)
                LostWrite(stage.scratch, 1);
            FailingStep(ending, stage);
        };
        RunAsAction([&] {
            QVERIFY(!QZChange::Write("QZChangeTest", withPartly ? partly : QString(), [&] {
                if (before == Before::LostWriteRunAgain)
                    QZChange::RunToEnd(change);
                else
                    change(false);
            }));
        });

        const QStringList texts = prompt.Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(Matches(texts.first(), told), qPrintable(texts.first()));
        QCOMPARE(readings, readAgain ? 1 : 0);
    }

    // What the wait box lets run while a change waits for its statement belongs to the action:
    // a tree that the action could not read before, also in an event that it sent, or a failure
    // it told before, shows no second box, neither during the wait nor after the action. Counted
    // in real message boxes, the action run from the event loop as the program runs it.
    void oneActionShowsOneBoxAroundAWait_data()
    {
        QTest::addColumn<First>("first");
        QTest::addColumn<QString>("told");
        QTest::newRow("a tree not read, then a change waited for and lost")
            << First::TreeUnread << MayNotHaveBeenSaved(Finished());
        QTest::newRow("a tree not read in an event sent, then a change waited for and lost")
            << First::TreeUnreadInSentEvent << MayNotHaveBeenSaved(Finished());
        QTest::newRow("a failure told, then a change waited for, then a tree not read")
            << First::FailureTold << CouldNotBeSaved(FailingWrites::message);
    }

    void oneActionShowsOneBoxAroundAWait()
    {
        QFETCH(First, first);
        QFETCH(QString, told);
        ChangeStage stage;
        QVERIFY(stage.relayed.connected);
        QZTreeReading tree("The products");
        QTreeWidget products;
        const auto readTree = [&] {
            const HeldTableLock held(stage.scratch.Name(), "u WRITE");
            tree.Read("QZChangeTest", &products, [] { QZSql::Execute("SELECT COUNT(*) FROM u", {}); });
        };
        bool waitShown = false;
        const WaitInSight sight([&waitShown] {
            for (QWidget *window : QApplication::topLevelWidgets())
                waitShown |= window->objectName() == "StatementWaitDialog" && window->isVisible();
        });

        const QStringList texts = RealMessages([&] {
            RunAsAction([&] {
                switch (first) {
                case First::TreeUnread:
                    readTree();
                    break;
                case First::TreeUnreadInSentEvent:
                    InSentEvent(readTree);
                    break;
                case First::FailureTold:
                    QZChange::Write("QZChangeTest", QString(),
                                    [] { QZSql::Execute("INSERT INTO t (id) VALUES (-1)", {}); });
                    // Run again after its lost answer, the change completes.
                    QVERIFY(QZChange::Write("QZChangeTest", QString(), [&] {
                        QZChange::RunToEnd([&](bool again) {
                            if (!again)
                                LostWrite(stage.scratch, 1);
                        });
                    }));
                    readTree();
                    return;
                }
                QZChange::Write("QZChangeTest", QString(), [&] { LostWrite(stage.scratch, 1); });
            });
        });

        QVERIFY(waitShown);
        QCOMPARE(texts, QStringList{told});
    }

    // A change refused because another client held its table past the wait for the lock leaves
    // the session as it found it: a single write sent after the user has done nothing for longer
    // than a locked session may wait is saved without a word.
    void aChangeRefusedAsBusyLeavesTheSessionAsItWas()
    {
        ChangeStage stage;
        QVERIFY(stage.relayed.connected);
        const ScriptedPrompt prompt;
        const auto ownLimit = [] {
            return QZSql::FirstRow<int>("SELECT @@SESSION.wait_timeout AS n", {},
                                        [](const QZRow &row) { return row.Int("n"); })
                .value_or(0);
        };
        const int own = ownLimit();
        QVERIFY(own > TADOConnection::LockedIdleLimit);
        RunAsAction([&] {
            QVERIFY(!QZChange::Write("QZChangeTest", QString(), [&] {
                const HeldTableLock held(stage.scratch.Name(), "u READ");
                const QZTableLocks locks({"u", "t"});
                QZSql::Execute("INSERT INTO t (id) VALUES (1)", {});
            }));
        });
        QCOMPARE(prompt.Texts(), QStringList{HeldTableLock::told});

        QThread::sleep(TADOConnection::LockedIdleLimit + 3);
        RunAsAction([] {
            QVERIFY(QZChange::Write("QZChangeTest", QString(), [] { QZSql::Execute("INSERT INTO t (id) VALUES (2)", {}); }));
        });
        QCOMPARE(prompt.Texts(), QStringList{HeldTableLock::told});
        QCOMPARE(stage.scratch.Scalar("SELECT GROUP_CONCAT(id) FROM t").toString(), QString("2"));
        QCOMPARE(ownLimit(), own);
    }
};

QTEST_MAIN(QZChangeTest)
#include "QZChangeTest.moc"
