/*
 * Drives the main form's transactions tree step by step from a table of scenarios and checks,
 * after each step, a one-line summary of the tree's highlight, the first rows of the two product
 * lists and the ids the page acts on. The world lives for the whole test case, while scene, the
 * seeded names and the scripted prompt are rebuilt before each row and released after it. Do turns
 * each step into one user action or a second client's SQL, and Seen builds the summary that the
 * data rows spell out. The prompt records what the user was told, compared once all steps have
 * run.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TreeReading.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#include <memory>

// The transactions tree and the "Transaction" page, driven as a user does, while a second client
// changes what they show: after every action the tree highlights the product that the page shows,
// or no node beside an empty page; never a node beside a page of another pair.
class TreeAndTransactionPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    QHash<int, QString> names;   // of the products, as seeded

    static QZTreeView *Tree() { return MainForm->TreeView2; }

    // One step of the user: "click <node>", "drop <node>" (the selected node dropped on it),
    // "menu <entry>" (the tree's menu opened over Land), "type <entry of the menu's Product Type>",
    // or "meanwhile <SQL>" run by a second client.
    void Do(const QString &step)
    {
        // The first word picks the action and section(' ', 1) keeps all the rest, so "meanwhile
        // DELETE FROM transactions" passes the whole statement with its spaces.
        const QString what = step.section(' ', 0, 0);
        const QString which = step.section(' ', 1);
        if (what == "click") {
            TreeReading::Click(Tree(), which);
        } else if (what == "drop") {
            TransactionsScene::DropOn(TransactionsScene::Node(which));
        } else if (what == "menu") {
            TreeReading::ChooseFromMenu(Tree(), MainForm->PMTV2PopupMenu, "Land", which);
        } else if (what == "type") {
            // Triggers each entry whose text matches exactly; with no match nothing happens, and
            // only the following comparison shows it.
            for (QAction *type : MainForm->PMTV2ProductType->actions())
                if (type->text() == which)
                    type->trigger();
        } else if (what == "meanwhile") {
            world->database.Exec(which);
        } else {
            // QFAIL returns from Do, and the loop in the test stops at the failed state.
            QFAIL(qPrintable("no such step: " + step));
        }
        // Lets the events the action queued run before Seen reads the widgets.
        QTest::qWait(20);
    }

    // Id 0 reads "-", and an id not seeded in init reads "?".
    QString Name(int productId) const { return productId == 0 ? "-" : names.value(productId, "?"); }

    static QString Listed(const QZListView *list)
    {
        // Column 1 of the first row, or "-" for an empty list.
        return list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(1) : QString("-");
    }

    // The node current and those highlighted, the products the page lists and the ids it acts on.
    QString Seen() const
    {
        const QZMainFormTransactions *page = mainFormTransactions;
        // A transaction id equal to the scene's pair reads "pair", any other nonzero id "?", so a
        // stale id shows up.
        return QString("%1 | lists %2,%3 | ids %4,%5,%6")
            .arg(TreeReading::Highlight(Tree()), Listed(MainForm->ListView2), Listed(MainForm->ListView3),
                 Name(page->mainId), Name(page->secondId),
                 page->transactionId == 0 ? "-" : page->transactionId == scene->pairId ? "pair" : "?");
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        names.clear();
        // Rows are split on ';' and columns on ','; a name keeps everything after its first comma.
        for (const QString &row : scene->Rows("SELECT id, product_name FROM products").split(';'))
            names[row.section(',', 0, 0).toInt()] = row.section(',', 1);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
        ShowInFront(Tree());
        Tree()->expandAll();
    }

    void cleanup()
    {
        // Closes the tree's menu that a "menu" step may have left open before the form hides.
        MainForm->PMTV2PopupMenu->close();
        MainForm->hide();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theHighlightAndThePageAgree_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("seen");   // after each step
        QTest::addColumn<QString>("told");
        // "none/" is the highlight part when no node is current or highlighted.
        const QString none = "none/ | lists -,- | ids -,-,-";
        const QString shop = "Shop/Shop | lists Shop,Client | ids Shop,Client,pair";
        // The second client's changes leave the page as it was until Shop is chosen again; only
        // then is the pair found gone, the user told, and the page emptied.
        QTest::newRow("the pair finalized by another client, chosen again")
            << QStringList{"click Shop",
                           "meanwhile DELETE FROM products WHERE product_name IN ('Shop', 'Client')",
                           "meanwhile UPDATE transactions SET executed=1",
                           "click Cottage",
                           "click Shop"}
            << QStringList{shop, shop, shop, "Cottage/Cottage | lists Cottage,- | ids Cottage,-,-", none}
            << "The transaction no longer exists: it may have been aborted or finalized by another user.";
        // Refresh drops the aborted pair without a message, so no text is expected.
        QTest::newRow("the pair aborted by another client, seen after a refresh")
            << QStringList{"click Shop",
                           "meanwhile DELETE FROM transactions",
                           "meanwhile UPDATE products SET transaction_executed=0, transaction_type=0, "
                           "trs_associated_id=0 WHERE product_name IN ('Shop', 'Client')",
                           "menu Refresh"}
            << QStringList{shop, shop, shop, none} << "";
        QTest::newRow("a product dragged that is no longer public")
            << QStringList{"click Foreign", "meanwhile UPDATE products SET public=0 WHERE product_name='Foreign'",
                           "drop Mansion"}
            << QStringList{"Foreign/Foreign | lists Foreign,- | ids Foreign,-,-",
                           "Foreign/Foreign | lists Foreign,- | ids Foreign,-,-", none}
            << "Product \"Foreign\" is not anymore available for transaction.";
        // The new type moves Cottage from the first list and mainId to the second list and
        // secondId.
        QTest::newRow("a product's type changed")
            << QStringList{"click Cottage", "type Ask to Rent"}
            << QStringList{"Cottage/Cottage | lists Cottage,- | ids Cottage,-,-",
                           "Cottage/Cottage | lists -,Cottage | ids -,Cottage,-"}
            << "";
    }

    void theHighlightAndThePageAgree()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, seen);
        QFETCH(QString, told);
        // Stops at the first failed step so that later steps do not add failures built on a wrong
        // state.
        for (qsizetype step = 0; step < steps.size() && !QTest::currentTestFailed(); ++step) {
            Do(steps.at(step));
            // The step is appended to both sides so a mismatch names the step that caused it.
            QCOMPARE(Seen() + " after " + steps.at(step), seen.at(step) + " after " + steps.at(step));
        }
        // An empty told means no message at all was expected.
        QCOMPARE(prompt->Texts(), told.isEmpty() ? QStringList() : QStringList{told});
    }
};

QTEST_MAIN(TreeAndTransactionPageTest)
#include "TreeAndTransactionPageTest.moc"
