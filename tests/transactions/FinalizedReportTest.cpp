/*
 * Tests the finalized-transactions report by seeding transactions into a scratch database, running
 * the report through its Confirmation dialog or directly, and reading back the printed PDF text.
 * init gives each test a fresh world, prompt script and printer, and seeds users in a chain 1 → 2
 * → 3 plus agent 21 outside that subtree. cleanup drops them in reverse order. Finalized and
 * SeedEveryKind build rows the report must list or skip. NamesIn recovers which of those rows were
 * printed, in everyName's order rather than the report's.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/ado/SqlStatement.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutputOptions.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/DialogScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ReportPrinting.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/ConfirmationUnit.h"
#include "transactions/QZReportsTransactionsUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// The three check boxes of the Confirmation dialog: activated is CheckBox1, deactivated CheckBox2,
// subAgents CheckBox3.
struct Boxes
{
    bool activated, deactivated, subAgents;
};

Boxes Ticked()
{
    return {ConfirmationForm->CheckBox1->isChecked(), ConfirmationForm->CheckBox2->isChecked(),
            ConfirmationForm->CheckBox3->isChecked()};
}

void Tick(const Boxes &boxes)
{
    ConfirmationForm->CheckBox1->setChecked(boxes.activated);
    ConfirmationForm->CheckBox2->setChecked(boxes.deactivated);
    ConfirmationForm->CheckBox3->setChecked(boxes.subAgents);
}

// The main products of the finalized transactions that the fixture holds, as the report names them.
const QStringList everyName{"Own0", "Own1", "Sub0", "Sub1", "Far", "Open", "Bare", "Gone", "Stopped"};

// The names of everyName that the text holds, in the order of everyName.
QStringList NamesIn(const QString &text)
{
    // Each name is matched as a whole word, so the heading "Opened" does not count as "Open".
    // Names not in everyName, such as Twice, are never reported.
    QStringList names;
    for (const QString &name : everyName)
        if (text.contains(QRegularExpression("\\b" + name + "\\b")))
            names << name;
    return names;
}
}

// The finalized-transactions report and its options dialog, against a scratch database, the
// report printed into PDF files whose text is read back.
class FinalizedReportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Records the messages the program shows; tests read them through Texts() and requests.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Built from the world's environment, so it is created after world and reset before it.
    std::unique_ptr<ReportPrinting> printing;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // A transaction of the agent, its main product archived with a price unless bare; the main
    // product's id.
    int Finalized(const QString &name, int agentId, int active, int type = 0, int executed = 1, bool bare = false)
    {
        // Static, so ids keep rising across all tests of the run: the first call gives 1001. The
        // second product's id is always the main id plus 5000.
        static int mainId = 1000;
        ++mainId;
        Exec(QString("INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
                     "transaction_type, executed, main_prod_name, second_prod_name, agent_username, details, "
                     "open_date, finalize_date) VALUES (%1, %2, %3, 1, 1, %4, %5, %6, '%7', 'Partner of %7', "
                     "'agent%4', 'About %7', '2009-05-01 10:20:30', '2009-06-02 11:22:33')")
                 .arg(active)
                 .arg(mainId)
                 .arg(mainId + 5000)
                 .arg(agentId)
                 .arg(type)
                 .arg(executed)
                 .arg(name));
        // A bare transaction gets no details row, so the report's join on trans_product_details
        // drops it.
        if (!bare)
            Exec(QString("INSERT INTO trans_product_details (product_id, price, currency) VALUES (%1, 1250.5, 'EUR')")
                     .arg(mainId));
        return mainId;
    }

    // A live product row of that id and name.
    void Live(int productId, const QString &name) const
    {
        // A products row with a transaction's product id makes that transaction fail the report's
        // NOT IN (SELECT id FROM products) conditions.
        Exec(QString("INSERT INTO products (id, agent_id, category_id, transaction_type, transaction_executed, "
                     "trs_associated_id, product_name, path_agent, path_category) VALUES (%1, 1, 0, 1, 1, 0, '%2', "
                     "'/1/', '/')")
                 .arg(productId)
                 .arg(name));
    }

    // The transactions of everyName, then Twice with two copies of its main product's details (the
    // second at a price of 99), SecondOnly with a copy of its second product's alone, and
    // SecondLive, whose second product is still live; the last three the user's and active.
    void SeedEveryKind()
    {
        // Own1 and Own0 are the Administrator's, Sub1 is agent 3's (below 2), and Sub0 is agent
        // 2's. Far belongs to agent 21 outside the subtree, Open is unexecuted, Bare has no
        // details, and Gone's agent 99 has no users row.
        Finalized("Own1", 1, 1);
        Finalized("Own0", 1, 0);
        Finalized("Sub1", 3, 1);
        Finalized("Sub0", 2, 0);
        Finalized("Far", 21, 1);
        Finalized("Open", 1, 1, 0, 0);
        Finalized("Bare", 1, 1, 0, 1, true);
        Finalized("Gone", 99, 1);
        // Finalized returns the main id, so Stopped's own main product is made live.
        Live(Finalized("Stopped", 1, 1), "Live");
        const int twice = Finalized("Twice", 1, 1);
        // A second details row for the same main product, giving the join two rows for Twice.
        Exec(QString("INSERT INTO trans_product_details (product_id, price, currency) VALUES (%1, 99, 'EUR')").arg(twice));
        const int secondOnly = Finalized("SecondOnly", 1, 1, 0, 1, true);
        // secondOnly + 5000 is SecondOnly's second id. Its only details row is therefore not on
        // its main product, and the join finds nothing.
        Exec(QString("INSERT INTO trans_product_details (product_id, price, currency) VALUES (%1, 5, 'EUR')")
                 .arg(secondOnly + 5000));
        Live(Finalized("SecondLive", 1, 1) + 5000, "Partner");
    }

    // The rows of a read with its values bound by place, as "main product name price", in order.
    QStringList Rows(const QString &sql, const QVariantList &values, const char *name, const char *price) const
    {
        // Values are bound by position in list order. A failing read calls qFatal, which ends the
        // whole run, not just this test.
        QSqlQuery query(world->database.Connection());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("read failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        QStringList rows;
        while (query.next())
            rows << query.value(name).toString() + " " + query.value(price).toString();
        return rows;
    }

    QString Printed(const std::function<void()> &launch) { return printing->Printed(launch); }

    // The report through the main menu, with the boxes ticked and "Ok" clicked.
    QString PrintedFromTheMenu(const Boxes &boxes)
    {
        // The step queued with Then ticks the boxes and clicks Ok. The checks after printing fail
        // the test unless the dialog showed exactly once and then closed.
        DialogScript script(ConfirmationForm, [] { ConfirmationForm->reject(); });
        script.Then([boxes] {
            Tick(boxes);
            ConfirmationForm->BitBtn2->click();
        });
        const QString text = Printed([] { MainForm->MMFinalizedTransactions->trigger(); });
        if (script.Shows() != 1)
            QTest::qFail("the dialog was not shown once", __FILE__, __LINE__);
        if (ConfirmationForm->isVisible())
            QTest::qFail("the dialog stayed open", __FILE__, __LINE__);
        return text;
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<ProgramWorld>();
        // The report definitions file must be in place before the report can load it.
        world->environment.CopyShippedFile("ReportsTransactions.rav");
        prompt = std::make_unique<ScriptedPrompt>();
        printing = std::make_unique<ReportPrinting>(world->environment);
        // The Administrator (id 1) with a sub agent below a sub agent, and an agent whose id
        // ends in his.
        for (const char *sql :
             {"DELETE FROM users WHERE id<>1", "UPDATE users SET parent_id=0, path='/1/' WHERE id=1",
              "INSERT INTO users (id, parent_id, `rank`, username, password, path) VALUES "
              "(2, 1, 1, 'agent2', '', '/1/2/'), (3, 2, 1, 'agent3', '', '/1/2/3/'), (21, 0, 1, 'agent21', '', '/21/')"})
            Exec(sql);
        // Logs in as the Administrator (id 1), whose subtree is every path containing /1/.
        world->LogInAs(1);
    }

    void cleanup()
    {
        // Removes any statement watcher a test left hooked before the world it watches is
        // destroyed.
        WatchStatements({});
        printing.reset();
        prompt.reset();
        world.reset();
    }

    // QtTest runs slots in declaration order, so this sees the dialog before any other test has
    // changed it. Only "activated" is ticked and mode is 0.
    void theDialogAsMade()
    {
        QCOMPARE(ConfirmationForm->windowTitle(), QString("Confirmation"));
        QCOMPARE(ConfirmationForm->GroupBox1->title(), QString(" Please confirm the selection type "));
        QCOMPARE(ConfirmationForm->CheckBox1->text(), QString("Select All Activated"));
        QCOMPARE(ConfirmationForm->CheckBox2->text(), QString("Select All Deactivate"));
        QCOMPARE(ConfirmationForm->CheckBox3->text(), QString("Select All Sub Agents"));
        QCOMPARE(ConfirmationForm->BitBtn1->text(), QString("Close"));
        QCOMPARE(ConfirmationForm->BitBtn2->text(), QString("Ok"));
        const Boxes boxes = Ticked();
        QVERIFY(boxes.activated && !boxes.deactivated && !boxes.subAgents);
        QCOMPARE(ConfirmationForm->mode, 0);
        QVERIFY(!ConfirmationForm->isVisible());
    }

    void boxes_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("deactivated");
        QTest::addColumn<bool>("subAgents");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << false << false << false << QStringList();
        QTest::newRow("active, own") << true << false << false << QStringList{"Own1"};
        QTest::newRow("deactivated, own") << false << true << false << QStringList{"Own0"};
        QTest::newRow("both states, own") << true << true << false << QStringList{"Own0", "Own1"};
        // Sub1 is included through agent 3's path /1/2/3/. Far is left out because agent 21's path
        // /21/ holds no /1/.
        QTest::newRow("sub agents only") << false << false << true << QStringList{"Own1", "Sub1"};
        QTest::newRow("active, with sub agents") << true << false << true << QStringList{"Own1", "Sub1"};
        QTest::newRow("deactivated, with sub agents") << false << true << true << QStringList{"Own0", "Sub0"};
        QTest::newRow("everything") << true << true << true << QStringList{"Own0", "Own1", "Sub0", "Sub1"};
    }

    // Never a transaction not executed, one whose finalization stopped after its mark with its
    // main product still live, one without its main product's archived details, one of a deleted
    // agent or of an agent outside the user's subtree. No box ticked prints nothing: the
    // message, and the dialog closes.
    void boxes()
    {
        QFETCH(bool, activated);
        QFETCH(bool, deactivated);
        QFETCH(bool, subAgents);
        QFETCH(QStringList, names);
        SeedEveryKind();
        const QString text = PrintedFromTheMenu({activated, deactivated, subAgents});
        // Only the "none" row expects no names. It prints nothing and shows the checkbox message
        // instead.
        if (names.isEmpty()) {
            QCOMPARE(text, QString());
            QCOMPARE(prompt->Texts(), QStringList{"Please check at least one checkbox."});
            return;
        }
        QVERIFY2(text.contains("Finalized Transactions"), qPrintable(text));
        QCOMPARE(NamesIn(text), names);
        QVERIFY(prompt->requests.isEmpty());
    }

    // Counts for SeedEveryKind's rows, each copy of a main product's details counted once. For
    // "active, own" that is Own1 plus Twice twice, giving 3; "everything" adds Own0, Sub0 and Sub1
    // to give 6.
    void theStatementReadsTheRowsOfThePlainJoins_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("deactivated");
        QTest::addColumn<bool>("subAgents");
        QTest::addColumn<int>("rows");
        QTest::newRow("active, own") << true << false << false << 3;
        QTest::newRow("deactivated, own") << false << true << false << 1;
        QTest::newRow("both states, own") << true << true << false << 4;
        QTest::newRow("sub agents only") << false << false << true << 4;
        QTest::newRow("deactivated, with sub agents") << false << true << true << 2;
        QTest::newRow("everything") << true << true << true << 6;
    }

    // The report's statement, as sent, reads the rows of the plainest statement of its joins and
    // conditions, in the same order: a row for each copy of the main product's details (two for
    // Twice), none for a transaction without one.
    void theStatementReadsTheRowsOfThePlainJoins()
    {
        QFETCH(bool, activated);
        QFETCH(bool, deactivated);
        QFETCH(bool, subAgents);
        QFETCH(int, rows);
        SeedEveryKind();
        QString sent;
        QVariantList values;
        // Keeps the last statement that touches trans_product_details, with its bound values, so
        // it can be run again below.
        WatchStatements([&](QSqlDatabase &, const QString &text, const QVariantList &bound) {
            if (text.contains("trans_product_details")) {
                sent = text;
                values = bound;
            }
        });
        QVERIFY(!Printed([=] { QZReportsTransactions::FinalizedTransactions(activated, deactivated, subAgents); })
                     .isEmpty());
        // Unhooked before Rows runs, since Rows' own statements also name trans_product_details
        // and would overwrite sent.
        WatchStatements({});
        QVERIFY(!sent.isEmpty());

        // Both boxes leave the state unfiltered. Only "deactivated" gives active=0, and every
        // other case gives active=1.
        const QString state = activated && deactivated ? QString()
                              : activated || !deactivated ? " AND transactions.active=1"
                                                          : " AND transactions.active=0";
        const QString user = subAgents ? " AND users.path LIKE '%/1/%'" : " AND transactions.agent_id=1";
        const QString plain =
            "SELECT transactions.main_prod_name, trans_product_details.price FROM users, transactions, "
            "trans_product_details WHERE transactions.executed=1 AND transactions.main_id NOT IN (SELECT id FROM "
            "products) AND transactions.second_id NOT IN (SELECT id FROM products)"
            + state + user
            + " AND transactions.agent_id=users.id AND trans_product_details.product_id=transactions.main_id ORDER BY "
              "transactions.main_prod_name, transactions.second_prod_name, transactions.transaction_type, "
              "transactions.agent_username, transactions.open_date, trans_product_details.price, users.rank, "
              "transactions.active, users.active DESC";
        const QStringList reported = Rows(sent, values, "trans_main_prod_name", "tpd_price");
        // Lists are compared in order, so the ORDER BY must agree too. Twice's prices 99 and
        // 1250.5 appear in ascending order.
        QCOMPARE(reported, Rows(plain, {}, "main_prod_name", "price"));
        QCOMPARE(reported.size(), rows);
    }

    // The report previewed twice in one run, another transaction finalized in between: each
    // preview shows the rows of its own run.
    void eachPreviewShowsTheRowsOfItsRun()
    {
        // Only Own1 exists for the first preview. Sub1 is added before the second.
        Finalized("Own1", 1, 1);
        // Whichever engine prints it asks where to.
        for (ReportEngine *engine : {MainForm->RvSystemDomusterra, MainForm->RvSystemTransactions})
            engine->SetPdfInto(QString());
        DialogScript confirmation(ConfirmationForm, [] { ConfirmationForm->reject(); });
        // For each run, the output chooser picks Preview then OK, and the preview's pages are
        // captured before it is closed.
        DialogScript chooser("ReportOutputOptions", [&chooser] { chooser.Shown()->close(); });
        DialogScript previews("ReportPreview", [&previews] { previews.Shown()->close(); });
        QStringList shown;
        for (const char *path : {"preview1.pdf", "preview2.pdf"}) {
            // True only on the second pass, so the second preview must also show the transaction
            // finalized in between.
            if (!shown.isEmpty())
                Finalized("Sub1", 3, 1);
            confirmation.Then([] {
                Tick({true, false, true});
                ConfirmationForm->BitBtn2->click();
            });
            chooser.Then([&chooser] {
                auto *options = qobject_cast<ReportOutputOptions *>(chooser.Shown());
                options->Preview->click();
                options->OK->click();
            });
            previews.Then([&, path] {
                // Each preview is saved under its own file in the environment's root, and its text
                // is kept in run order.
                shown << PreviewPages(previews.Shown(), world->environment.Root() + path);
                previews.Shown()->close();
            });
            MainForm->MMFinalizedTransactions->trigger();
        }
        QCOMPARE(previews.Shows(), 2);
        QCOMPARE(shown.size(), 2);
        for (const QString &text : shown)
            QVERIFY2(text.contains("Finalized Transactions"), qPrintable(text));
        QCOMPARE(NamesIn(shown.at(0)), QStringList{"Own1"});
        QCOMPARE(NamesIn(shown.at(1)), (QStringList{"Own1", "Sub1"}));
        QVERIFY(prompt->requests.isEmpty());
    }

    // One line a row, under the headings, by main product name.
    void theRowsAndTheirWords()
    {
        // Sold is type 0 and active; Let is type 2 and inactive. The expected lines show these as
        // Sell/Active and Rent/Inactive, with Let first by main product name.
        Finalized("Sold", 1, 1, 0);
        Finalized("Let", 1, 0, 2);
        const QString text = PrintedFromTheMenu({true, true, false});
        const QStringList lines{
            "Finalized Transactions",
            "Main Product +Second Product +Type +Agent +State +Status +Opened +Finalized +Price +Currency +Details",
            "Let +Partner of Let +Rent +agent1 +Inactive +Executed +2009-05-01 10:20:30 +2009-06-02 11:22:33 +1250.5 "
            "+EUR +About Let",
            "Sold +Partner of Sold +Sell +agent1 +Active +Executed +2009-05-01 10:20:30 +2009-06-02 11:22:33 +1250.5 "
            "+EUR +About Sold"};
        // An empty result means every line was found in order.
        const QString missing = MissingInOrder(text, lines);
        QVERIFY2(missing.isEmpty(), qPrintable("\"" + missing + "\" not found in order in:\n" + text));
    }

    void theBoxesStayForTheNextShowing()
    {
        // Leaves only "deactivated" ticked for the next showing.
        PrintedFromTheMenu({false, true, false});
        Boxes shown{};
        DialogScript script(ConfirmationForm, [] { ConfirmationForm->reject(); });
        script.Then([&shown] {
            shown = Ticked();
            // Close (BitBtn1) rather than Ok, so the second showing prints nothing.
            ConfirmationForm->BitBtn1->click();
        });
        // "Close" prints nothing.
        QVERIFY(Printed([] { MainForm->MMFinalizedTransactions->trigger(); }).isEmpty());
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!shown.activated && shown.deactivated && !shown.subAgents);
        const Boxes after = Ticked();
        // Closing without printing keeps the ticks as the second showing found them.
        QVERIFY(!after.activated && after.deactivated && !after.subAgents);
    }

    void escapeClosesAndRunsNothing()
    {
        DialogScript script(ConfirmationForm, [] { ConfirmationForm->reject(); });
        // Escape must close the dialog without printing or prompting.
        script.Then([] { QTest::keyClick(ConfirmationForm, Qt::Key_Escape); });
        QVERIFY(Printed([] { MainForm->MMFinalizedTransactions->trigger(); }).isEmpty());
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!ConfirmationForm->isVisible());
        QVERIFY(prompt->requests.isEmpty());
    }

    void onlyModeOneRuns()
    {
        Finalized("Own1", 1, 1);
        // ExecuteMethod prints nothing in mode 0 and prints the report in mode 1.
        ConfirmationForm->mode = 0;
        QVERIFY(Printed([] { ConfirmationForm->ExecuteMethod(); }).isEmpty());
        ConfirmationForm->mode = 1;
        QCOMPARE(NamesIn(Printed([] { ConfirmationForm->ExecuteMethod(); })), QStringList{"Own1"});
    }

    void withoutRowsTheReportStillRuns()
    {
        // No transactions are seeded, yet the report still prints its title and "No records.".
        const QString text = Printed([] { QZReportsTransactions::FinalizedTransactions(true, true, true); });
        QVERIFY2(text.contains("Finalized Transactions") && text.contains("No records."), qPrintable(text));
    }

    void aMissingReportIsLoggedOnly()
    {
        // Replaces the report definitions with an empty list, so the report cannot be found.
        StartupSteps::WriteFile(world->environment.ProgramFolder() + "ReportsTransactions.rav",
                                R"({"reports": []})");
        Finalized("Own1", 1, 1);
        const LogCapture log;
        QVERIFY(Printed([] { QZReportsTransactions::FinalizedTransactions(true, false, false); }).isEmpty());
        QVERIFY(prompt->requests.isEmpty());
        // The missing report yields no output and no message, only one log line with this prefix.
        QVERIFY2(log.Lines().filter("QZReportsTransactions::FinalizedTransactions -> ").size() == 1,
                 qPrintable(log.Lines().join('\n')));
    }
};

QTEST_MAIN(FinalizedReportTest)
#include "FinalizedReportTest.moc"
