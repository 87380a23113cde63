#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/ado/Ado.h"
#include "platform/settings/Settings.h"
#include "records/QZReportsDomusterraUnit.h"
#include "tests/support/AdoCalls.h"
#include "tests/support/BusyLoops.h"
#include "tests/support/EventLoopGaps.h"
#include "tests/support/ProgramAction.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TcpRelay.h"
#include "tests/transactions/TransactionsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{
const QString finalizing = "Do you want to \"Finalize\" this transaction?";

// The longest that one action may hold the window when the server is first found silent by a new
// connection (a look at a session given up on, a printout's), which waits for it a moment: about 2
// seconds, at most 3; ms.
qint64 OneShortWait()
{
    return 3000;
}

// The same when it first fails a statement, with all it looks at and reads again after it: the
// statement limit, and never 3 seconds past it; ms.
qint64 OneWait()
{
    return Settings::DatabaseCommandTimeout() * 1000 + OneShortWait();
}

// How late a server slow to take connections greets them, most of the short wait; ms.
constexpr int lateGreeting = 1800;
}

// The program on a server that takes connections and never answers them, at the default limits:
// one action of the user, with all that it reads again after it, holds the window about the
// statement limit once, and no longer, whatever it reads. The program reaches the server through
// a relay, which stands for the network and the server's answers.
class SilentServerWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<TcpRelay> relay;
    QList<int> programSessions;     // the server sessions of db through the relay

    bool ConnectDb() const { return db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()); }

    // The network fails under the program's connection and stays down: a read finds it so, and
    // the server keeps the session, which the program gives up on.
    void GiveUpOnTheSession() const
    {
        relay->Refuse();
        relay->CutClients();
        QVERIFY(!FailureOf([] { ConnectionId(*db->connection); }).isEmpty());
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        relay = std::make_unique<TcpRelay>();
        {
            const ScopedEnv port("DOMUSTERRA_DB_PORT", QByteArray::number(relay->Port()));
            QVERIFY(ConnectDb());
        }
        programSessions = {ConnectionId(*db->connection)};
        world->LogInAs(scene->ana);
        MainForm->TreeView2->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        relay->Hold(false);
        relay->Silent(false);
        relay->CutOn({});
        relay->HoldAfter({});
        relay->NeverTake(false);
        relay->GreetLateThenSilent(0);
        QVERIFY(ConnectDb());
        // A session given up on may hold the table locks of a change.
        for (const int session : std::as_const(programSessions))
            if (world->database.Scalar(QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1")
                                           .arg(session))
                    .toInt()
                > 0)
                world->database.KillConnection(session);
        relay.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // A click on a pair in the transactions tree: the server stops answering the program's
    // connection (held), or the network failed under it and the server that answers again takes
    // connections and never answers them (silent). The click is told once that the transaction
    // could not be read, and holds the window about the statement limit at the most.
    void aClickOnATransactionHoldsTheWindowOnce_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("no session given up on, the connection held") << true;
        QTest::newRow("a session given up on, new connections silent") << false;
    }

    void aClickOnATransactionHoldsTheWindowOnce()
    {
        QFETCH(bool, held);
        QTreeWidgetItem *pair = TransactionsScene::Node("Shop");
        QVERIFY(pair);
        if (held) {
            relay->Hold(true);
        } else {
            GiveUpOnTheSession();
            relay->Silent(true);
            relay->Start();
        }

        const EventLoopGaps gaps;
        RunAsAction([pair] { TransactionsScene::Select(pair); });
        const qint64 longest = gaps.Longest();
        qInfo("the click held the window %lld ms", longest);
        QVERIFY2(longest <= (held ? OneWait() : OneShortWait()),
                 qPrintable(QString("the click held the window %1 ms").arg(longest)));
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith("The transaction could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));
    }

    // A printout opens a connection of its own in the middle of the action: on a server that
    // takes it and never answers, it waits a moment, not the login's wait, and the report is told
    // as not printed.
    void aPrintoutHoldsTheWindowOnce()
    {
        world->environment.CopyShippedFile("ReportsDomusterra.rav");
        relay->Hold(true);
        const ScopedEnv port("DOMUSTERRA_DB_PORT", QByteArray::number(relay->Port()));

        const EventLoopGaps gaps;
        RunAsAction([] { QZReportsDomusterra::AgSmallReport(); });
        const qint64 longest = gaps.Longest();
        qInfo("the printout held the window %lld ms", longest);
        QVERIFY2(longest <= OneShortWait(), qPrintable(QString("the printout held the window %1 ms").arg(longest)));
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith("The report \"Agents\" could not be printed.\n\n"),
                 qPrintable(prompt->Texts().first()));
    }

    // The network fails as Finalize sends a write, and the server that answers again takes
    // connections and never answers them while the user reads the message in its real box. The
    // box closed, the page, the lists and the trees are read again: the window is held about the
    // statement limit at the most, and nothing more is told.
    void aBoxClosedAfterAnOutageInTheMiddleOfFinalize()
    {
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        prompt.reset();
        relay->CutOn("UPDATE transactions SET executed=1");

        QStringList told;
        EventLoopGaps gaps;
        QElapsedTimer shown;
        QPointer<QMessageBox> failure;
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->button(QMessageBox::Yes)) {
                told << box->text();
                box->done(QMessageBox::Yes);
                return;
            }
            if (!shown.isValid()) {
                told << box->text();
                failure = box;
                relay->Silent(true);
                relay->Start();
                shown.start();
            } else if (box != failure) {
                told << box->text();
                box->done(QMessageBox::Ok);
                return;
            }
            // The user reads the message while the program looks at the server in the background.
            if (shown.elapsed() < 3000)
                return;
            gaps.Restart();
            box->done(QMessageBox::Ok);
        });
        closer.start();
        RunAsAction([] { MainForm->BitBtn21->click(); });
        const qint64 longest = gaps.Longest();
        closer.stop();
        qInfo("the closed box held the window %lld ms", longest);
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.first(), finalizing);
        QVERIFY2(told.last().startsWith("The transaction may have been finalized only in part."), qPrintable(told.last()));
        // Its first statement finds the server silent through the look at the session that Finalize
        // lost; what the window reads again after it is not sent.
        QVERIFY2(longest <= OneShortWait(), qPrintable(QString("the closed box held the window %1 ms").arg(longest)));
    }

    // The server stops answering right after a change has taken its table locks: the answer to
    // the change's next statement never comes, and the server takes new connections and never
    // answers them, never takes them, or greets them late and then answers nothing, on a machine
    // busy with other work. The change holds the window the statement limit and a moment, with
    // all it looks at and reads again after it, and tells the answer that was lost. The next
    // click in the transactions tree, which comes as the program looks at the server in the
    // background while the user reads the message (as its look waits for the server to take its
    // connection, or for the answer to its first statement), holds the window a moment.
    void aChangeWhoseAnswerNeverComesHoldsTheWindowOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("connections");
        for (const char *connections : {"silent", "never taken", "greeted late, then silent"}) {
            QTest::addRow("Open, new connections %s", connections) << "BitBtn22" << "Shop" << connections;
            QTest::addRow("Abort, new connections %s", connections) << "BitBtn20" << "Cottage" << connections;
            QTest::addRow("Finalize, new connections %s", connections) << "BitBtn21" << "Cottage" << connections;
        }
    }

    void aChangeWhoseAnswerNeverComesHoldsTheWindowOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, clicked);
        QFETCH(QString, connections);
        if (button == "BitBtn22") {
            scene->Price(scene->cottage, "100");
            TransactionsScene::Select(TransactionsScene::Node("Mansion"));
            prompt->Answer(Prompt::Answer::Yes);
            TransactionsScene::DropOn(TransactionsScene::Node("Cottage"));
            TransactionsScene::IdsShown(scene->cottage, scene->mansion, 0);
        } else {
            TransactionsScene::Select(TransactionsScene::Node("Shop"));
            TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
            if (button == "BitBtn21")
                prompt->Answer(Prompt::Answer::Yes);
        }
        prompt->requests.clear();
        MainForm->show();
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        Reveal(MainForm->TreeView2);
        auto *pressed = MainForm->findChild<QPushButton *>(button);
        QVERIFY(pressed && pressed->isEnabled());
        relay->HoldAfter("LOCK TABLES");
        // The program's own connection is made already.
        relay->NeverTake(connections == "never taken");
        relay->GreetLateThenSilent(connections == "greeted late, then silent" ? lateGreeting : 0);

        const BusyLoops busy(4);
        EventLoopGaps gaps;
        RunAsAction([pressed] { pressed->click(); });
        const qint64 longest = gaps.Longest();
        qInfo("%s held the window %lld ms", qPrintable(pressed->text()), longest);
        QVERIFY2(longest <= OneWait(), qPrintable(QString("the change held the window %1 ms").arg(longest)));
        QStringList told = prompt->Told();
        if (button == "BitBtn21")
            QCOMPARE(told.takeFirst(), finalizing);
        QCOMPARE(told.size(), 1);
        qInfo("told: %s", qPrintable(told.first()));
        QVERIFY2(!told.first().contains("handshake"), qPrintable(told.first()));
        QVERIFY2(told.first().contains("Lost connection to server during query"), qPrintable(told.first()));

        // The user reads the message while the program looks at the server in the background.
        prompt->requests.clear();
        if (connections == "silent") {
            const int looks = relay->Connections();
            QTRY_VERIFY_WITH_TIMEOUT(relay->Connections() > looks, 5000);
        } else if (connections == "greeted late, then silent") {
            const int statements = relay->Unanswered();
            QTRY_VERIFY_WITH_TIMEOUT(relay->Unanswered() > statements, 10000);
        } else {
            QTest::qWait(2500);
        }
        gaps.Restart();
        QTreeWidget *tree = MainForm->TreeView2;
        RunAsAction([tree, clicked] {
            QTreeWidgetItem *node = TransactionsScene::Node(clicked);
            if (node)
                tree->scrollToItem(node);
            const QRect item = tree->visualItemRect(node);
            const QPoint at = tree->isEnabled() && node ? QPoint(item.left() + 5, item.center().y())
                                                        : tree->viewport()->rect().center();
            QTest::mouseClick(MainForm->windowHandle(), Qt::LeftButton, {}, tree->viewport()->mapTo(MainForm, at));
        });
        const qint64 click = gaps.Longest();
        qInfo("the click held the window %lld ms; told: %s", click, qPrintable(prompt->Told().join(" | ")));
        QVERIFY2(click <= OneShortWait(), qPrintable(QString("the click held the window %1 ms").arg(click)));
        QCOMPARE(prompt->Told().size(), 1);
    }
};

QTEST_MAIN(SilentServerWindowTest)
#include "SilentServerWindowTest.moc"
