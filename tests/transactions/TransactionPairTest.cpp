/*
 * Drives the transactions page of the main form end to end against a live database. Products are
 * paired by dropping one tree node onto another, the pair is opened with one page button and
 * aborted with another, and each case checks the prompts shown, the rows of products,
 * transactions, trans_tax and trans_contracts, and what the tree and list views show. One
 * ProgramWorld serves the whole run, while init builds a fresh TransactionsScene, seeds three more
 * of Ana's products and logs her in. SQL run on the fixture's own connection acts as a second
 * client changing rows between steps, and helpers stage lock waits, triggers and failing deletes.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingEditors.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
using TreeReading::Picture;
using TreeReading::TreeImage;

// The Yes/No confirmation raised by a drop; every accepted drop is expected to show it as its
// first prompt.
const QString confirmation = "Do you want to initiate a new transaction.";
// Expected when an abort finds its transaction row already marked executed; in that case the abort
// is expected to keep everything.
const QString partlyFinalized = "This transaction has been partly finalized and cannot be aborted any more.\n\n"
                                "Please \"Finalize\" it again to complete its finalization.";

// The name is inserted between quotes as given, so for Foreign the text reads Product "Foreign" is
// not anymore available for transaction.
QString Unavailable(const QString &name)
{
    return "Product \"" + name + "\" is not anymore available for transaction.";
}

// A null result means the node has left the tree; tests check that with !Node(name).
QTreeWidgetItem *Node(const QString &text)
{
    return TransactionsScene::Node(text);
}

// Returns column 1 of the first top-level item, or an empty QString for an empty list, so an
// expected "" matches an empty view.
QString Shown(const QZListView *list)
{
    return list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(1) : QString();
}
}

// A pair of products initiated by a drop on the transactions tree, opened and aborted with
// the page's buttons, on the real server; the fixture's own connection stands for a second
// client.
class TransactionPairTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init, so each test starts from the same seeded tree.
    std::unique_ptr<TransactionsScene> scene;
    // Supplies queued answers to prompts and records their texts; it is reset in cleanup so
    // recorded texts never carry into the next test.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Ids of the products seeded in init; loft goes into the attic category while bidder and
    // tenant go into houses.
    int bidder = 0, tenant = 0, loft = 0;
    // Holds an apostrophe, double quotes and a backslash, so the drop, the inserted transaction
    // row and the tree lookups all have to carry it through unchanged.
    const QString loftName = "Loft's \"attic\" \\ east";

    // Runs on the fixture's own connection, which plays the second client.
    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // Returns the rows as text, with columns joined by commas, so whole rows can be compared as
    // strings.
    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // Column order is fixed: agent_id, type, public, transaction_type, transaction_executed,
    // trs_associated_id, path_agent. So section(',', 0, 2) picks owner, type and visibility, and
    // section(',', 3, 5) picks the pair state.
    QString Product(int id) const
    {
        return Rows(QString("SELECT agent_id, type, public, transaction_type, transaction_executed, trs_associated_id, "
                            "path_agent FROM products WHERE id=%1")
                        .arg(id));
    }

    // What the transactions tab may write.
    QString Everything() const
    {
        // Joins four snapshots with "|": every product's pair columns, every transactions row, and
        // the tax and contract counts. Equal snapshots before and after a step show that the step
        // wrote nothing to these tables.
        return Rows("SELECT id, agent_id, type, public, transaction_type, transaction_executed, trs_associated_id, "
                    "path_agent FROM products ORDER BY id")
               + "|" + Rows("SELECT id, main_id, second_id, executed FROM transactions ORDER BY id") + "|"
               + Rows("SELECT COUNT(*) FROM trans_tax") + "|" + Rows("SELECT COUNT(*) FROM trans_contracts");
    }

    // An opened or aborted product is expected to carry its new agent's path in path_agent.
    QString AgentPath(int agentId) const
    {
        return world->database.Scalar(QString("SELECT path FROM users WHERE id=%1").arg(agentId)).toString();
    }

    // Drags one node onto another and answers the confirmation Yes.
    void Initiate(const QString &dragged, const QString &target) const
    {
        // The dragged node is the one selected before the drop, so Select must come before DropOn.
        TransactionsScene::Select(Node(dragged));
        // Queued before the drop, because DropOn asks the confirmation while it runs.
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node(target));
    }

    // Foreign (another agent's public Seller, priced) opened with Ana's private Buyer Mansion.
    int OpenForeignWithMansion() const
    {
        // Priced first, since openAsksForThePriceFirst shows that an unpriced main product stops
        // the opening.
        scene->Price(scene->foreign, "100");
        Initiate("Mansion", "Foreign");
        // BitBtn22 is the page's Open button throughout these tests.
        MainForm->BitBtn22->click();
        // Callers take this as the opened transaction's id; abortOfAnOpenedPair checks it is
        // positive.
        return world->database.Scalar(QString("SELECT id FROM transactions WHERE main_id=%1").arg(scene->foreign)).toInt();
    }

private Q_SLOTS:
    // Built once and shared; per-test state is rebuilt in init.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // The scene comes first, because the seeding below needs its ana, houses and attic ids.
        scene = std::make_unique<TransactionsScene>(*world);
        const Seed seed(world->database);
        // Per the table in aDropPairsByType_data, Bidder is a Buyer and Tenant an Ask to Rent; the
        // loft is seeded with the same type as Tenant, and openingHandsBothProductsToTheOpener
        // expects that type 3 to stay stored.
        bidder = seed.Product("Bidder", scene->ana, scene->houses, 1);
        tenant = seed.Product("Tenant", scene->ana, scene->houses, 3);
        loft = seed.Product(loftName, scene->ana, scene->attic, 3);
        prompt = std::make_unique<ScriptedPrompt>();
        // Every drop and button click in the tests acts as Ana.
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        // Drops queued answers and recorded texts before the next init creates a new prompt.
        prompt.reset();
        // Lets the next test's LogInAs start from a logged-out state.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // Each row gives the dragged and target node texts, the one refusal expected (or "" when the
    // pair is accepted), and the names expected in the main and second lists.
    void aDropPairsByType_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        // The four permitted combinations, appended to both refusal texts.
        const QString pairs = "Please choose one of this:\n"
                              "    \"Seller\" with \"Buyer\"\n"
                              "    \"Seller\" with \"Ask to Rent\"\n"
                              "    \"Offer for Rent\" with \"Buyer\"\n"
                              "    \"Offer for Rent\" with \"Ask to Rent\"";
        // Shown when both products have the same type.
        const QString sameType = "You choose two products of the same type.\n" + pairs;
        // Shown for the two cross combinations, Seller with Offer for Rent and Buyer with Ask to
        // Rent.
        const QString combination = "You choose a combination between \"Seller\" and \"Offer for Rent\" or \"Buyer\" "
                                    "and \"Ask to Rent\".\n\nPlease choose one of this two combinations:\n"
                                    + pairs;
        // Cottage and Foreign Seller, Mansion (private) and Bidder Buyer, Villa and Barn Offer for
        // Rent, Loose and Tenant Ask to Rent.
        QTest::newRow("two sellers") << "Cottage" << "Foreign" << sameType << "" << "";
        QTest::newRow("two buyers") << "Mansion" << "Bidder" << sameType << "" << "";
        QTest::newRow("two offers for rent") << "Barn" << "Villa" << sameType << "" << "";
        QTest::newRow("two asks to rent") << "Tenant" << "Loose" << sameType << "" << "";
        QTest::newRow("seller on offer for rent") << "Cottage" << "Villa" << combination << "" << "";
        QTest::newRow("offer for rent on seller") << "Villa" << "Cottage" << combination << "" << "";
        QTest::newRow("buyer on ask to rent") << "Mansion" << "Loose" << combination << "" << "";
        QTest::newRow("ask to rent on buyer") << "Loose" << "Mansion" << combination << "" << "";
        // In accepted rows, the Seller or Offer for Rent is always main, whichever node was
        // dragged, as "buyer on seller" shows.
        QTest::newRow("seller on buyer") << "Cottage" << "Mansion" << "" << "Cottage" << "Mansion";
        QTest::newRow("buyer on seller") << "Mansion" << "Cottage" << "" << "Cottage" << "Mansion";
        QTest::newRow("seller on ask to rent") << "Cottage" << "Loose" << "" << "Cottage" << "Loose";
        QTest::newRow("ask to rent on seller") << "Loose" << "Cottage" << "" << "Cottage" << "Loose";
        QTest::newRow("offer for rent on buyer") << "Villa" << "Mansion" << "" << "Villa" << "Mansion";
        QTest::newRow("buyer on offer for rent") << "Mansion" << "Villa" << "" << "Villa" << "Mansion";
        QTest::newRow("offer for rent on ask to rent") << "Villa" << "Loose" << "" << "Villa" << "Loose";
        QTest::newRow("ask to rent on offer for rent") << "Loose" << "Villa" << "" << "Villa" << "Loose";
    }

    void aDropPairsByType()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        QFETCH(QString, main);
        QFETCH(QString, second);
        // Taken before anything happens. Even an accepted drop must leave the tables as they were,
        // so initiating writes nothing and only opening does.
        const QString before = Everything();
        TransactionsScene::Select(Node(dragged));
        // Moving away from page 0 first lets the last check show that an accepted drop brings the
        // page control back to index 0.
        MainForm->PageControl3->setCurrentIndex(2);
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node(target));

        QCOMPARE(Everything(), before);
        // A refusal is the only prompt, so no confirmation is asked for a pair that may not be
        // made.
        if (!refusal.isEmpty()) {
            QCOMPARE(prompt->Texts(), QStringList{refusal});
            return;
        }
        QCOMPARE(prompt->Texts(), QStringList{confirmation});
        // The confirmation must be a Yes/No question with the caption checked below.
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(Shown(MainForm->ListView2), main);
        QCOMPARE(Shown(MainForm->ListView3), second);
        // The page holds the two product ids with transaction id 0, because nothing is opened yet.
        TransactionsScene::IdsShown(QZTreeView::Info(Node(main)).id, QZTreeView::Info(Node(second)).id, 0);
        QCOMPARE(MainForm->PageControl3->currentIndex(), 0);
    }

    void anInitiationRefusesWhatMayNotBePaired_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("meanwhile");   // by the second client, on Foreign
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("removed");     // the node that leaves the tree
        const QString opened =
            "You cannot initiate a transaction for a product that has already executed a transaction.";
        // Client or Shop already belongs to an opened pair in the scene, so no second-client
        // change is needed and no node leaves the tree.
        QTest::newRow("the second product of an opened pair") << "Client" << "Villa" << "" << opened << "";
        QTest::newRow("on the main product of an opened pair") << "Mansion" << "Shop" << "" << opened << "";
        // The second client hides or claims Foreign before the drop. Whether Foreign is the target
        // or the dragged node, the drop is expected to be refused with Unavailable and Foreign to
        // leave the tree.
        QTest::newRow("another agent's product made private")
            << "Mansion" << "Foreign" << "UPDATE products SET public=0 WHERE id=%1" << Unavailable("Foreign")
            << "Foreign";
        QTest::newRow("dragged after it was made private")
            << "Foreign" << "Mansion" << "UPDATE products SET public=0 WHERE id=%1" << Unavailable("Foreign")
            << "Foreign";
        QTest::newRow("put into another transaction")
            << "Bidder" << "Foreign" << "UPDATE products SET transaction_executed=1 WHERE id=%1"
            << Unavailable("Foreign") << "Foreign";
    }

    void anInitiationRefusesWhatMayNotBePaired()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(QString, removed);
        // %1 becomes Foreign's id.
        if (!meanwhile.isEmpty())
            Exec(meanwhile.arg(scene->foreign));
        const QString before = Everything();
        TransactionsScene::Select(Node(dragged));
        // Read after the selection and before the drop, so the final check shows a refusal leaves
        // the page as the selection left it.
        const int mainShown = mainFormTransactions->mainId;
        const int secondShown = mainFormTransactions->secondId;
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node(target));

        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Everything(), before);
        // An empty removed passes at once, for rows where no node should leave.
        QVERIFY(removed.isEmpty() || !Node(removed));
        // The page keeps what the selection showed, unless the dragged node itself went.
        if (removed != dragged)
            TransactionsScene::IdsShown(mainShown, secondShown, mainFormTransactions->transactionId);
    }

    void answeringNoInitiatesNothing()
    {
        // No answer is queued here, so the test relies on the prompt's default answer being No.
        TransactionsScene::Select(Node("Cottage"));
        const QString before = Everything();
        TransactionsScene::DropOn(Node("Mansion"));
        QCOMPARE(prompt->Texts(), QStringList{confirmation});
        QCOMPARE(Everything(), before);
        // Only the selected product stays shown, as main, with no second product and no
        // transaction.
        TransactionsScene::IdsShown(scene->cottage, 0, 0);
        QCOMPARE(MainForm->ListView3->topLevelItemCount(), 0);
    }

    void openingHandsBothProductsToTheOpener()
    {
        // The price must be set before Open, as the opening requires.
        scene->Price(scene->foreign, "250000");
        // Dragging the loft sends its quoted, backslashed name through the drop, the opening and
        // the stored second_prod_name.
        Initiate(loftName, "Foreign");
        // Marks the main tree so MainTreeRebuilt can tell afterwards whether the opening rebuilt
        // it.
        TransactionsScene::MarkMainTree();
        MainForm->BitBtn22->click();

        QCOMPARE(prompt->Texts(), QStringList{confirmation});
        const QString ana = AgentPath(scene->ana);
        // Foreign was another agent's public Seller. After opening it is expected to be Ana's,
        // type 0, private, transaction_type 1, executed, paired with the loft, and to carry Ana's
        // path.
        QCOMPARE(Product(scene->foreign), QString("%1,0,0,1,1,%2,%3").arg(scene->ana).arg(loft).arg(ana));
        // The second product's role is buyer beside a seller; its own type stays.
        QCOMPARE(Product(loft), QString("%1,3,0,2,1,%2,%3").arg(scene->ana).arg(scene->foreign).arg(ana));
        const int id = world->database.Scalar(QString("SELECT id FROM transactions WHERE main_id=%1").arg(scene->foreign))
                           .toInt();
        // Expected: active, each product with its own category (houses for Foreign, attic for the
        // loft), Ana as agent, transaction_type 0, not executed, username Ana and no details.
        QCOMPARE(Rows(QString("SELECT active, main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                              "transaction_type, executed, agent_username, details IS NULL FROM transactions WHERE id=%1")
                          .arg(id)),
                 QString("1,%1,%2,%3,%4,%5,0,0,Ana,1")
                     .arg(scene->foreign)
                     .arg(scene->houses)
                     .arg(loft)
                     .arg(scene->attic)
                     .arg(scene->ana));
        // The names are read one at a time as strings, so the loft's quotes and backslash are
        // compared exactly rather than through comma-joined rows.
        QCOMPARE(world->database.Scalar(QString("SELECT main_prod_name FROM transactions WHERE id=%1").arg(id)).toString(),
                 QString("Foreign"));
        QCOMPARE(world->database.Scalar(QString("SELECT second_prod_name FROM transactions WHERE id=%1").arg(id)).toString(),
                 loftName);

        // The second node hangs below the main one, as the buyer.
        QTreeWidgetItem *main = Node("Foreign");
        QTreeWidgetItem *second = Node(loftName);
        QCOMPARE(second->parent(), main);
        QCOMPARE(QZTreeView::Info(main).inTransaction, 1);
        QCOMPARE(QZTreeView::Info(second).inTransaction, 1);
        // Although the loft keeps stored type 3, its node reports productType 1, the buyer's role
        // beside a seller.
        QCOMPARE(QZTreeView::Info(second).productType, 1);
        // The same image is expected in normal and selected mode.
        QCOMPARE(Picture(second), TreeImage(6));
        QCOMPARE(Picture(second, QIcon::Selected), TreeImage(6));
        QCOMPARE(Shown(MainForm->ListView2), QString("Foreign"));
        QCOMPARE(Shown(MainForm->ListView3), loftName);
        TransactionsScene::IdsShown(scene->foreign, loft, id);
        QVERIFY(TransactionsScene::MainTreeRebuilt());
        // All three buttons are enabled again once the opening ends;
        // anOperationCannotStartAnotherMeanwhile checks that they are disabled while it runs.
        QVERIFY(MainForm->BitBtn20->isEnabled() && MainForm->BitBtn21->isEnabled() && MainForm->BitBtn22->isEnabled());
    }

    void openNeedsAPairNotYetOpened_data()
    {
        // An empty selected text leaves the page as init left it, with nothing shown.
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing shown") << "" << "Please select the \"Main Product\".";
        // Selecting Mansion shows it only as a second product, so the main product is what is
        // asked for.
        QTest::newRow("a second product alone") << "Mansion" << "Please select the \"Main Product\".";
        QTest::newRow("a main product alone") << "Cottage" << "Please select the \"Second Product\".";
        // Shop is in a pair the scene has already opened.
        QTest::newRow("an opened pair") << "Shop" << "Transaction has been already \"Opened\".";
    }

    void openNeedsAPairNotYetOpened()
    {
        QFETCH(QString, selected);
        QFETCH(QString, message);
        if (!selected.isEmpty())
            TransactionsScene::Select(Node(selected));
        const QString before = Everything();
        // Each case expects its refusal as the only prompt and no written row.
        MainForm->BitBtn22->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Everything(), before);
    }

    void openRefusesWhatBecameUnavailable_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refused");
        // Each change comes after the drop and before Open, so it is the opening's own checks that
        // must catch it.
        QTest::newRow("the main product made private") << "UPDATE products SET public=0 WHERE id=%1" << "Foreign";
        QTest::newRow("the main product in another transaction")
            << "UPDATE products SET transaction_executed=1 WHERE id=%1" << "Foreign";
        QTest::newRow("the second product in another transaction")
            << "UPDATE products SET transaction_executed=1 WHERE id=%1" << "Mansion";
    }

    void openRefusesWhatBecameUnavailable()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refused);
        scene->Price(scene->foreign, "100");
        Initiate("Mansion", "Foreign");
        // %1 becomes Foreign's or Mansion's id, chosen by the row's refused name.
        Exec(meanwhile.arg(refused == "Foreign" ? scene->foreign : scene->mansion));
        const QString before = Everything();
        MainForm->BitBtn22->click();

        // The drop's confirmation comes first, then Open's refusal; the refused product's node is
        // expected to leave the tree.
        QCOMPARE(prompt->Texts(), (QStringList{confirmation, Unavailable(refused)}));
        QCOMPARE(Everything(), before);
        QVERIFY(!Node(refused));
    }

    void openAsksForThePriceFirst_data()
    {
        QTest::addColumn<QString>("price");   // "" for no details row
        QTest::newRow("no details") << "";
        QTest::newRow("price 0") << "0";
        QTest::newRow("no price") << "NULL";
    }

    void openAsksForThePriceFirst()
    {
        QFETCH(QString, price);
        if (!price.isEmpty())
            scene->Price(scene->cottage, price);
        // Records editor calls while in scope. The single expected call names Cottage's id with 0,
        // so the page is expected to open an editor for the main product before refusing.
        RecordingEditors editors;
        // Cottage is main here, as a Seller beside the Buyer Mansion.
        Initiate("Cottage", "Mansion");
        const QString before = Everything();
        MainForm->BitBtn22->click();

        QCOMPARE(prompt->Texts(),
                 (QStringList{confirmation, "Please set a price for the main product before opening a transaction."}));
        QCOMPARE(editors.calls, QStringList{QString("product %1 0").arg(scene->cottage)});
        QCOMPARE(Everything(), before);
    }

    // Two clients open the same pair at once: the other client's locks come first, while this
    // one waits for a lock after its checks have passed. Exactly the other client's transaction
    // stays open, whole; this agent is told, and nothing of his remains.
    void aPairOpenedMeanwhileByAnotherClientIsNotOpenedAgain()
    {
        scene->Price(scene->foreign, "100");
        Initiate("Mansion", "Foreign");
        // Snapshot of both products before the race, used later to show their owner, type and
        // visibility are untouched.
        const QString products = Product(scene->foreign) + "|" + Product(scene->mansion);
        // A third client holds the first table this client's locks take, so that it waits there.
        const QString failure = ClientAtLockWait::During(
            world->database.Name(), "owner_details READ",
            {"LOCK TABLES products WRITE, transactions WRITE",
             QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, "
                     "agent_id, main_prod_name, second_prod_name, agent_username, "
                     "transaction_type) VALUES (%1, %2, %3, %2, %4, 'Foreign', 'Mansion', "
                     "'Other', 0)")
                 .arg(scene->foreign)
                 .arg(scene->houses)
                 .arg(scene->mansion)
                 .arg(scene->other),
             QString("UPDATE products SET transaction_type=1, transaction_executed=1, "
                     "trs_associated_id=%1 WHERE id=%2")
                 .arg(scene->mansion)
                 .arg(scene->foreign),
             QString("UPDATE products SET transaction_type=2, transaction_executed=1, "
                     "trs_associated_id=%1 WHERE id=%2")
                 .arg(scene->foreign)
                 .arg(scene->mansion),
             "UNLOCK TABLES"},
            [] { MainForm->BitBtn22->click(); });
        // During returns a non-empty text when the race could not be staged; QVERIFY2 fails with
        // that text.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Even though this client's checks passed before it waited, it is expected to report
        // Foreign unavailable from the state the other client left.
        QCOMPARE(prompt->Texts(), (QStringList{confirmation, Unavailable("Foreign")}));
        // Exactly one row exists for the pair, the one the other client inserted with its own
        // agent id.
        QCOMPARE(Rows(QString("SELECT main_id, second_id, agent_id FROM transactions WHERE main_id=%1 OR second_id=%2")
                          .arg(scene->foreign)
                          .arg(scene->mansion)),
                 QString("%1,%2,%3").arg(scene->foreign).arg(scene->mansion).arg(scene->other));
        // transaction_type 1, executed 1 and the partner id are the values written by the other
        // client's statements.
        QCOMPARE(Product(scene->foreign).section(',', 3, 5), QString("1,1,%1").arg(scene->mansion));
        QCOMPARE(Product(scene->mansion).section(',', 3, 5), QString("2,1,%1").arg(scene->foreign));
        // Nothing else of either product changed: this client wrote nothing.
        QCOMPARE(Product(scene->foreign).section(',', 0, 2) + Product(scene->mansion).section(',', 0, 2),
                 products.section('|', 0, 0).section(',', 0, 2) + products.section('|', 1, 1).section(',', 0, 2));
        // After the refusal, the page shows no pair and no transaction.
        TransactionsScene::IdsShown(0, 0, 0);
    }

    void aFailedWriteOfTheOpeningIsUndoneAndTold_data()
    {
        QTest::addColumn<QString>("trigger");
        // {refusal} fails the statement; {main} and {second} are the pair's ids.
        QTest::newRow("the row refused") << "BEFORE INSERT ON `transactions` FOR EACH ROW {refusal}";
        // Fires only on the update that sets the second product's executed flag, so other updates
        // of that row go through.
        QTest::newRow("the second claim refused")
            << "BEFORE UPDATE ON `products` FOR EACH ROW IF OLD.id = {second} AND NEW.transaction_executed = 1 THEN "
               "{refusal}; END IF";
        // Fails any update of the main product.
        QTest::newRow("the main claim refused")
            << "BEFORE UPDATE ON `products` FOR EACH ROW IF OLD.id = {main} THEN {refusal}; END IF";
    }

    void aFailedWriteOfTheOpeningIsUndoneAndTold()
    {
        QFETCH(QString, trigger);
        scene->Price(scene->foreign, "100");
        Initiate("Mansion", "Foreign");
        const QString before = Everything();
        {
            // The trigger lives only inside this block, so the checks below run against the normal
            // tables.
            const ScopedTrigger refusing(world->database, "refuse_opening",
                                         QString(trigger)
                                             .replace("{refusal}", FailingWrites::refusal)
                                             .replace("{main}", QString::number(scene->foreign))
                                             .replace("{second}", QString::number(scene->mansion)));
            MainForm->BitBtn22->click();
        }

        // FailingWrites::told is the text expected after a write the database refused.
        QCOMPARE(prompt->Texts(), (QStringList{confirmation, FailingWrites::told}));
        // Whichever statement failed, no transaction row or product change remains, so the writes
        // made before the failure were undone too.
        QCOMPARE(Everything(), before);
        // The tree and page return to the initiated state: Foreign not in a transaction, Mansion
        // back under Houses, and the pair shown with no transaction id.
        QCOMPARE(QZTreeView::Info(Node("Foreign")).inTransaction, 0);
        QCOMPARE(Node("Mansion")->parent(), Node("Houses"));
        TransactionsScene::IdsShown(scene->foreign, scene->mansion, 0);
    }

    void anOperationCannotStartAnotherMeanwhile()
    {
        scene->Price(scene->foreign, "100");
        Initiate("Mansion", "Foreign");
        // Filled by the queued lambda with the enabled state of Abort, the middle button and Open,
        // in that order.
        QList<bool> enabled;
        // Runs when the opening lets pending messages run.
        QMetaObject::invokeMethod(
            MainForm,
            [&enabled] {
                for (QPushButton *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22})
                    enabled << button->isEnabled();
                MainForm->BitBtn22->click();
                MainForm->BitBtn20->click();
            },
            Qt::QueuedConnection);
        MainForm->BitBtn22->click();

        // All three buttons were disabled while the opening ran.
        QCOMPARE(enabled, (QList<bool>{false, false, false}));
        // Only the drop's confirmation appears, so the nested clicks raised no prompt of their
        // own.
        QCOMPARE(prompt->Texts(), QStringList{confirmation});
        // Foreign's executed flag is still 1, so the nested Abort undid nothing.
        QCOMPARE(Product(scene->foreign).section(',', 4, 4), QString("1"));
        QVERIFY(MainForm->BitBtn20->isEnabled() && MainForm->BitBtn21->isEnabled() && MainForm->BitBtn22->isEnabled());
    }

    void abortOfAPairNotOpenedWritesNothing_data()
    {
        QTest::addColumn<bool>("initiated");
        QTest::newRow("an initiated pair") << true;
        QTest::newRow("nothing shown") << false;
    }

    void abortOfAPairNotOpenedWritesNothing()
    {
        QFETCH(bool, initiated);
        // Without an initiation nothing is shown, and the abort acts on an empty page.
        if (initiated)
            Initiate("Cottage", "Mansion");
        const QString before = Everything();
        TransactionsScene::MarkMainTree();
        // BitBtn20 is the page's Abort button.
        MainForm->BitBtn20->click();

        QCOMPARE(Everything(), before);
        // The abort clears the page and both lists and rebuilds the main tree, even though nothing
        // was opened.
        TransactionsScene::IdsShown(0, 0, 0);
        QCOMPARE(MainForm->ListView2->topLevelItemCount() + MainForm->ListView3->topLevelItemCount(), 0);
        QVERIFY(TransactionsScene::MainTreeRebuilt());
    }

    void abortOfAnOpenedPair_data()
    {
        QTest::addColumn<bool>("finalizedMeanwhile");
        QTest::newRow("still open") << false;
        QTest::newRow("finalized by another client") << true;
    }

    void abortOfAnOpenedPair()
    {
        QFETCH(bool, finalizedMeanwhile);
        const int id = OpenForeignWithMansion();
        QVERIFY(id > 0);
        // Adds tax and contract rows for the transaction, so the abort must handle them too.
        scene->TaxAndContract(id);
        if (finalizedMeanwhile)
            Exec(QString("UPDATE transactions SET executed=1 WHERE id=%1").arg(id));
        const QPair<QString, QString> productsBefore{Product(scene->foreign), Product(scene->mansion)};
        TransactionsScene::MarkMainTree();
        MainForm->BitBtn20->click();

        // Counts the transaction row, its tax rows and its contract rows; one of each exists here,
        // as "1,1,1" shows.
        const QString kept = Rows(QString("SELECT (SELECT COUNT(*) FROM transactions WHERE id=%1), "
                                          "(SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), "
                                          "(SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                                      .arg(id));
        if (finalizedMeanwhile) {
            // Nothing is freed beside a row marked executed: "Finalize" completes it.
            QCOMPARE(kept, QString("1,1,1"));
            QCOMPARE(Product(scene->foreign), productsBefore.first);
            QCOMPARE(Product(scene->mansion), productsBefore.second);
            QCOMPARE(prompt->Texts(), (QStringList{confirmation, partlyFinalized}));
            TransactionsScene::IdsShown(scene->foreign, scene->mansion, id);
            return;
        }
        QCOMPARE(kept, QString("0,0,0"));
        // Free again, private and the opener's.
        const QString ana = AgentPath(scene->ana);
        // Foreign comes back as Ana's private product with its pair columns zeroed; it stays Ana's
        // although another agent held it before the opening.
        QCOMPARE(Product(scene->foreign), QString("%1,0,0,0,0,0,%2").arg(scene->ana).arg(ana));
        // Mansion keeps its own type 1 and is freed the same way.
        QCOMPARE(Product(scene->mansion), QString("%1,1,0,0,0,0,%2").arg(scene->ana).arg(ana));
        QCOMPARE(prompt->Texts(), QStringList{confirmation});
        TransactionsScene::IdsShown(0, 0, 0);
        QCOMPARE(QZTreeView::Info(Node("Foreign")).inTransaction, 0);
        QCOMPARE(Node("Mansion")->parent(), Node("Houses"));
        QVERIFY(TransactionsScene::MainTreeRebuilt());
    }

    void abortKeepsAPairThatIsNoLongerOneIntact()
    {
        const int id = OpenForeignWithMansion();
        // The second client pairs Mansion anew after Foreign was left alone.
        Exec(QString("UPDATE products SET trs_associated_id=%1 WHERE id=%2").arg(scene->renter).arg(scene->mansion));
        MainForm->BitBtn20->click();
        // Mansion's new pairing is left intact.
        QCOMPARE(Product(scene->mansion).section(',', 3, 5), QString("2,1,%1").arg(scene->renter));
        // Foreign is still freed and the transaction row is still deleted.
        QCOMPARE(Product(scene->foreign).section(',', 3, 5), QString("0,0,0"));
        QCOMPARE(world->database.Scalar(QString("SELECT COUNT(*) FROM transactions WHERE id=%1").arg(id)).toInt(), 0);
    }

    // An abort that stops part-way says so, keeps the pair shown as opened, and the next abort
    // completes it: nothing of the transaction stays behind.
    void aFailedAbortIsToldAndCompletedByTheNextAbort_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kept");   // row, taxes, contracts after the failure
        // Blocking contracts keeps all three, blocking taxes keeps the row and taxes, and blocking
        // the row keeps only the row. So the abort is expected to delete contracts, then taxes,
        // then the row.
        QTest::newRow("the contracts' delete refused") << "trans_contracts" << "1,1,1";
        QTest::newRow("the taxes' delete refused") << "trans_tax" << "1,1,0";
        QTest::newRow("the row's delete refused") << "transactions" << "1,0,0";
    }

    void aFailedAbortIsToldAndCompletedByTheNextAbort()
    {
        QFETCH(QString, table);
        QFETCH(QString, kept);
        const int id = OpenForeignWithMansion();
        scene->TaxAndContract(id);
        // Re-reads the three counts, so the same query serves after each abort.
        const auto left = [&] {
            return Rows(QString("SELECT (SELECT COUNT(*) FROM transactions WHERE id=%1), "
                                "(SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), "
                                "(SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                            .arg(id));
        };
        {
            // DELETE on the named table fails while this object is in scope.
            const FailingWrites failing(world->database, table, "DELETE");
            MainForm->BitBtn20->click();
        }
        // A delete that fails at a row may have removed those before it.
        QCOMPARE(prompt->Texts(), (QStringList{confirmation, "The transaction may have been aborted only in "
                                                             "part.\n\nPlease \"Abort\" it again to complete it.\n\n"
                                                                 + FailingWrites::message}));
        QCOMPARE(left(), kept);
        // The products stay paired and Mansion stays under Foreign, so the page still shows the
        // pair as opened.
        QCOMPARE(Product(scene->foreign).section(',', 3, 5), QString("1,1,%1").arg(scene->mansion));
        QCOMPARE(Node("Mansion")->parent(), Node("Foreign"));

        // Selecting Foreign again puts the pair back on the page, so the second abort acts on it.
        TransactionsScene::Select(Node("Foreign"));
        MainForm->BitBtn20->click();
        // The second abort removes whatever the first one left, and both products are freed.
        QCOMPARE(left(), QString("0,0,0"));
        QCOMPARE(Product(scene->foreign).section(',', 3, 5), QString("0,0,0"));
        QCOMPARE(Product(scene->mansion).section(',', 3, 5), QString("0,0,0"));
        TransactionsScene::IdsShown(0, 0, 0);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, feeding a slot's rows
// from its _data slot.
QTEST_MAIN(TransactionPairTest)
#include "TransactionPairTest.moc"
