/*
 * Qt Test suite for the product rename dialog against the real server, in mode 0 (a live product's
 * row) and mode 1 (the names a finalized transaction keeps). Each test starts from a fresh scene
 * with no transactions, a ScriptedPrompt and a login as Ana, and adds the transactions it needs
 * through Transaction. Rename acts inside the dialog's modal loop through DialogScript and returns
 * a Showing of what the dialog did. Refusals are checked by comparing the Rows snapshot taken
 * before and after, and RecordingTransactions records which refreshes of the Transactions page
 * ran.
 */
#include "catalogue/QZTransactionsLinkUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TreeReading.h"
#include "tests/support/WindowRestore.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// Exact prompt texts: one for a name already taken, one for a name that is blank after trimming.
const QString inUse = "This \"Product Name\" is already in use.\n\nPlease choose other \"Product Name\".";
const QString noName = "Please insert a name for the product.";

// The products of a finalized transaction, gone from products.
const int soldMain = 9001, soldSecond = 9002;

// How the dialog left a showing.
struct Showing
{
    QString initial;      // Edit1 when it showed
    bool openAfter = false;   // still open after the name was given
    QString typedAfter;   // Edit1 then
};
}

// The product rename dialog on the real server, in both modes, driven while its modal loop runs.
class RenameProductTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    // Every product's id and name, then '|' and every transaction's ids and kept names, ordered by
    // id. Equal snapshots before and after therefore mean no row was added, removed or renamed.
    QString Rows()
    {
        return Scalar("SELECT CONCAT((SELECT GROUP_CONCAT(id, product_name ORDER BY id) FROM products), '|', "
                      "(SELECT GROUP_CONCAT(id, main_prod_name, second_prod_name ORDER BY id) FROM transactions))")
            .toString();
    }
    QString NameOf(int productId)
    {
        return Scalar(QString("SELECT product_name FROM products WHERE id=%1").arg(productId)).toString();
    }
    // A transaction of Ana's with these products and the names it keeps of them: finalized (whole)
    // when neither of them is live, else open.
    int Transaction(int mainId, const QString &mainName, int secondId, const QString &secondName)
    {
        // live is true when at least one of the two ids is still in products. Example: soldMain
        // and soldSecond (9001, 9002) have no rows, so executed becomes 1, a finalized
        // transaction. Cottage with Mansion gives executed 0, an open one.
        const bool live = Scalar(QString("SELECT COUNT(*) FROM products WHERE id IN (%1, %2)").arg(mainId).arg(secondId))
                              .toInt()
                          > 0;
        Exec(QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                     "main_prod_name, second_prod_name, agent_username, transaction_type, executed) "
                     "VALUES (%1, 0, %2, 0, %3, '%4', '%5', 'Ana', 0, %6)")
                 .arg(mainId)
                 .arg(secondId)
                 .arg(scene->ana)
                 .arg(mainName, secondName)
                 .arg(live ? 0 : 1));
        // The newest row's id, which is the one just inserted as long as transaction ids grow.
        return Scalar("SELECT MAX(id) FROM transactions").toInt();
    }

    // Opens the dialog through open, types name and presses Enter (or clicks "Update"); a dialog
    // still open afterwards is closed with Escape.
    Showing Rename(const std::function<void()> &open, const QString &name, bool click = false)
    {
        Showing showing;
        TTransRenameProdForm *form = TransRenameProdForm;
        // The script's step runs while the dialog's modal loop is running; the lambda given here
        // rejects the form.
        DialogScript script(form, [form] { form->reject(); });
        script.Then([&] {
            // Read before typing, so tests can check which name the dialog offered.
            showing.initial = form->Edit1->text();
            form->Edit1->setText(name);
            if (click)
                form->BitBtn1->click();
            else
                QTest::keyClick(form->Edit1, Qt::Key_Return);
            // Read right after Enter or Update: a refused name keeps the dialog shown, an accepted
            // one closes it.
            showing.openAfter = form->isVisible();
            showing.typedAfter = form->Edit1->text();
            // A dialog still open must be closed here, or open() would never return from the modal
            // loop.
            if (form->isVisible())
                QTest::keyClick(form->Edit1, Qt::Key_Escape);
        });
        open();
        // Failures are reported through QTest::qFail because QVERIFY's bare return cannot leave a
        // function that returns a Showing.
        if (script.Shows() != 1)
            QTest::qFail("the dialog was not shown once", __FILE__, __LINE__);
        // Whichever way the dialog closed, it must end hidden with Edit1 cleared, so the next
        // showing starts blank.
        if (form->isVisible() || !form->Edit1->text().isEmpty())
            QTest::qFail("the dialog stayed open or kept its name", __FILE__, __LINE__);
        return showing;
    }

    static std::function<void()> Open(int productId, bool isMain, int mode)
    {
        // Captures by value, so the returned function can run after the arguments are gone.
        return [=] { TransRenameProdForm->QZShowModal(productId, isMain, mode); };
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        // Transactions are deleted so each test sees only those it creates through Transaction.
        Exec("DELETE FROM transactions");
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theDialogIsMadeAtStartUp()
    {
        QVERIFY(TransRenameProdForm);
        QCOMPARE(TransRenameProdForm->windowTitle(), QString("Rename Product"));
        // The 64-character limit is checked on the dialog as made at start-up, before it is ever
        // shown.
        QCOMPARE(TransRenameProdForm->Edit1->maxLength(), 64);
        QCOMPARE(TransRenameProdForm->BitBtn1->text(), QString("Update"));
    }

    void aLiveProductIsRenamed_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("stored");
        // Names are trimmed before they are stored: " Cottage " becomes "Cottage", and "\tChalet "
        // becomes "Chalet". A product may take its own name, even with other capitals. Another
        // agent's product can be renamed when it is public.
        QTest::newRow("its own name") << "cottage" << " Cottage " << false << "Cottage";
        QTest::newRow("its own name in other letters") << "cottage" << "COTTAGE" << false << "COTTAGE";
        QTest::newRow("a free name by Update") << "cottage" << "\tChalet " << true << "Chalet";
        QTest::newRow("another agent's public product") << "foreign" << "Abroad" << false << "Abroad";
    }

    void aLiveProductIsRenamed()
    {
        QFETCH(QString, product);
        QFETCH(QString, name);
        QFETCH(bool, click);
        QFETCH(QString, stored);
        // Built before the rename so every refresh of the Transactions page the dialog triggers is
        // recorded.
        const RecordingTransactions transactions;
        const int id = product == "cottage" ? scene->cottage : scene->foreign;
        const QString before = NameOf(id);
        // Mode 0 renames the products row; isMain is passed as false here.
        const Showing showing = Rename(Open(id, false, 0), name, click);
        QCOMPARE(showing.initial, before);
        QVERIFY(!showing.openAfter);
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(NameOf(id), stored);
        // Not on the Transaction page, no node in the stand-in's tree: nothing to refresh.
        QVERIFY(transactions.calls.isEmpty());
        // The main tree shows the new name only after its next rebuild.
        if (id == scene->cottage)
            QVERIFY(CatalogueScene::Node("Cottage"));
    }

    void aNameIsRefusedAndTheDialogStaysOpen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("another product's name") << 0 << "Villa" << inUse;
        // Blanks are trimmed before the name is looked up, so " Gone " clashes with the
        // deactivated product's name. "FOREIGN" clashes with another agent's product, so the
        // lookup ignores case and owner. Blank names are refused in both modes.
        QTest::newRow("a deactivated product's name") << 0 << " Gone " << inUse;
        QTest::newRow("another agent's product's name in other letters") << 0 << "FOREIGN" << inUse;
        QTest::newRow("blanks, live") << 0 << " \t " << noName;
        QTest::newRow("blanks, finalized") << 1 << "  " << noName;
    }

    void aNameIsRefusedAndTheDialogStaysOpen()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const RecordingTransactions transactions;
        // The transaction gives mode 1 a row to act on. Cottage is live, so it is stored as open.
        Transaction(scene->cottage, "Cottage", scene->mansion, "Mansion");
        const QString rows = Rows();
        const Showing showing = Rename(Open(scene->cottage, true, mode), name);
        QCOMPARE(prompt->Texts(), QStringList{message});
        QVERIFY(showing.openAfter);
        // The refused text stays in Edit1 for the user to correct.
        QCOMPARE(showing.typedAfter, name);
        // The refusal must come before any write: the snapshot stays equal.
        QCOMPARE(Rows(), rows);
        QVERIFY(transactions.calls.isEmpty());
    }

    // Restored after it was minimised, the dialog keeps the name being typed.
    void aRestoredDialogKeepsTheTypedName()
    {
        TTransRenameProdForm *form = TransRenameProdForm;
        DialogScript script(form, [form] { form->reject(); });
        bool restored = false;
        QString typed;
        script.Then([&] {
            form->Edit1->setText("Half typ");
            // MinimiseAndRestore reports whether the dialog came back; Edit1 is read after it
            // returns.
            restored = MinimiseAndRestore(form);
            typed = form->Edit1->text();
            // Rejected directly, since this script does not go through Rename's Escape.
            form->reject();
        });
        // Open returns a function; it is called at once, so the dialog shows inside this test.
        Open(scene->cottage, true, 0)();
        QCOMPARE(script.Shows(), 1);
        QVERIFY(restored);
        QCOMPARE(typed, QString("Half typ"));
    }

    void anotherAgentsPrivateProductIsRefused()
    {
        // Making the foreign product private turns the case of the public row above into a
        // refusal.
        Exec(QString("UPDATE products SET public=0 WHERE id=%1").arg(scene->foreign));
        const RecordingTransactions transactions;
        const QString rows = Rows();
        const Showing showing = Rename(Open(scene->foreign, false, 0), "Abroad");
        QCOMPARE(prompt->Texts(),
                 QStringList{"You cannot modify this product because is not assigned to you and is not public."});
        QVERIFY(showing.openAfter);
        QCOMPARE(Rows(), rows);
        QVERIFY(transactions.calls.isEmpty());
    }

    void aFinalizedTransactionsCopyIsRenamed_data()
    {
        QTest::addColumn<bool>("isMain");
        QTest::newRow("its main product") << true;
        QTest::newRow("its second product") << false;
    }

    // Only the transaction's copy changes, also to a live product's name.
    void aFinalizedTransactionsCopyIsRenamed()
    {
        QFETCH(bool, isMain);
        RecordingTransactions transactions;
        // Neither id is in products, so the transaction is stored as finalized, and mode 1 renames
        // only the copy it keeps.
        const int id = Transaction(soldMain, "Old main", soldSecond, "Old second");
        const int productId = isMain ? soldMain : soldSecond;
        // The trimmed name "Villa" is also a live product's name, which mode 1 accepts.
        const Showing showing = Rename(Open(productId, isMain, 1), " Villa ");
        QCOMPARE(showing.initial, QString(isMain ? "Old main" : "Old second"));
        QVERIFY(!showing.openAfter);
        QVERIFY(prompt->requests.isEmpty());
        const QString names =
            Scalar(QString("SELECT CONCAT(main_prod_name, '|', second_prod_name) FROM transactions WHERE id=%1").arg(id))
                .toString();
        // Only the copy on the renamed product's side changes; the other side keeps its old name.
        QCOMPARE(names, QString(isMain ? "Villa|Old second" : "Old main|Villa"));
        QCOMPARE(NameOf(scene->cottage), QString("Cottage"));
        QCOMPARE(NameOf(scene->mansion), QString("Mansion"));
        // A finalized rename refreshes the transaction's details and then ListView9, in that
        // order.
        QCOMPARE(transactions.calls, (QStringList{"InitTransactionDetails", "FillListView9"}));
    }

    void theShownProductIsRenamedOnTheTransactionsTab_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("isMain");
        QTest::newRow("the main product") << "Cottage" << true;
        QTest::newRow("the second product") << "Mansion" << false;
    }

    // The real Transactions tab shows the product on its side of the Transaction page. The copies
    // of its name follow the open transactions as stored, whichever side names it.
    void theShownProductIsRenamedOnTheTransactionsTab()
    {
        QFETCH(QString, product);
        QFETCH(bool, isMain);
        const int id = isMain ? scene->cottage : scene->mansion;
        // One transaction names it on its side, another on the other side.
        const int asMain = Transaction(id, product, scene->barn, "Barn");
        const int asSecond = Transaction(scene->barn, "Barn", id, product);
        // The main product is listed in ListView2, the second one in ListView3.
        QZListView *list = isMain ? MainForm->ListView2 : MainForm->ListView3;
        // Selecting the product in TreeView2 loads it into the Transactions link on its own side,
        // which the next comparison checks.
        MainForm->TreeView2->setCurrentItem(TreeReading::Node(MainForm->TreeView2, product));
        const QZTransactionsLink &transactions = QZTransactionsLink::Current();
        QCOMPARE(isMain ? transactions.mainId : transactions.secondId, id);
        QCOMPARE(list->topLevelItem(0)->text(1), product);

        QAction *rename = isMain ? MainForm->PMLV2Rename : MainForm->PMLV3Rename;
        // The rename starts from the list's context action, which supplies the product and side
        // itself.
        const Showing showing = Rename([rename] { rename->trigger(); }, "Chalet");
        QCOMPARE(showing.initial, product);
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(NameOf(id), QString("Chalet"));
        const QString sql = "SELECT CONCAT(main_prod_name, '/', second_prod_name) FROM transactions WHERE id=%1";
        // Both stored copies follow the new name, whichever side of a transaction holds the
        // product.
        QCOMPARE(Scalar(sql.arg(asMain)).toString(), QString("Chalet/Barn"));
        QCOMPARE(Scalar(sql.arg(asSecond)).toString(), QString("Barn/Chalet"));
        // The product's node in TreeView2 and the row in the list are renamed in place.
        QCOMPARE(MainForm->TreeView2->GetNodeById(id, "products")->text(0), QString("Chalet"));
        QCOMPARE(list->topLevelItem(0)->text(1), QString("Chalet"));
        // The main tree still finds the old name until its next rebuild.
        QVERIFY(CatalogueScene::Node(product));
    }

    void noProductOnThatSideChangesNothing()
    {
        const RecordingTransactions transactions;
        const QString rows = Rows();
        // Id 0 means no product on that side: the dialog offers an empty name, Enter closes it,
        // and nothing is written or refreshed.
        const Showing showing = Rename(Open(0, false, 0), "Nothing");
        QVERIFY(showing.initial.isEmpty());
        QVERIFY(!showing.openAfter);
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QVERIFY(transactions.calls.isEmpty());
    }

    void aFailedWriteKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("told");   // before the error's message
        // A failed live write tells that the product may be partly renamed. A failed finalized
        // write says the change was not saved and adds "Please try again.", as the expected text
        // is assembled below.
        QTest::newRow("live") << 0 << "products"
                              << "The product may have been partly renamed.\n\nPlease rename it again to complete it.";
        QTest::newRow("finalized") << 1 << "transactions" << "The change could not be saved.";
    }

    void aFailedWriteKeepsTheDialogOpen()
    {
        QFETCH(int, mode);
        QFETCH(QString, table);
        QFETCH(QString, told);
        const RecordingTransactions transactions;
        // A live pair's open transaction, or a finalized one whose products are gone.
        const int mainId = mode == 0 ? scene->cottage : soldMain;
        // In mode 0 the pair is live and the transaction open; in mode 1 the ids have no rows, so
        // it is stored as finalized.
        Transaction(mainId, "Cottage", mode == 0 ? scene->mansion : soldSecond, "Mansion");
        const QString rows = Rows();
        // While failing exists, writes to table fail with FailingWrites::message, which is then
        // part of the prompt.
        const FailingWrites failing(world->database, table);
        const Showing showing = Rename(Open(mainId, true, mode), "Chalet");
        const QString again = mode == 0 ? QString() : "\n\nPlease try again.";
        QCOMPARE(prompt->Texts(), QStringList{told + "\n\n" + FailingWrites::message + again});
        QVERIFY(showing.openAfter);
        QCOMPARE(showing.typedAfter, QString("Chalet"));
        // Even after the failure no row differs from the snapshot, and the dialog stays open with
        // the typed name.
        QCOMPARE(Rows(), rows);
        QVERIFY(transactions.calls.isEmpty());
    }

    void escapeLeavesEveryRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("live") << 0;
        QTest::newRow("finalized") << 1;
    }

    void escapeLeavesEveryRow()
    {
        QFETCH(int, mode);
        const RecordingTransactions transactions;
        Transaction(scene->cottage, "Cottage", scene->mansion, "Mansion");
        const QString rows = Rows();
        TTransRenameProdForm *form = TransRenameProdForm;
        // The dialog is driven directly, without Rename, so only Escape is pressed and Enter never
        // is.
        DialogScript script(form, [form] { form->reject(); });
        script.Then([form] {
            form->Edit1->setText("Chalet");
            QTest::keyClick(form->Edit1, Qt::Key_Escape);
        });
        // In both modes Escape closes the dialog, clears Edit1 and leaves every row and the
        // Transactions page untouched.
        form->QZShowModal(scene->cottage, true, mode);
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!form->isVisible());
        QVERIFY(form->Edit1->text().isEmpty());
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QVERIFY(transactions.calls.isEmpty());
    }
};

// QTEST_MAIN supplies main. The moc include compiles the Q_OBJECT class declared in this file.
QTEST_MAIN(RenameProductTest)
#include "RenameProductTest.moc"
