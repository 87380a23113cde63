/*
 * Qt Test suite for the three record pages beside the main tree, driven through the loaders and
 * emptiers of mainFormDomusterra and checked by reading the widgets back. One ProgramWorld lives
 * for the whole suite, while each test gets a fresh CatalogueScene, a ScriptedPrompt that captures
 * every message, and a login as Ana with the tree expanded. Cleanup lets pending events run and
 * then requires no captured prompt to be left over. A test that expects a message therefore
 * compares it and clears the requests itself.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
// The Agents page's fields in a fixed order, as shown.
QStringList AgentFields()
{
    // Reads the page back as 19 strings: the twelve plain edits, the three masked phones, the
    // memo, the birth date, the combo's text and the rank box. Comparing one list shows every
    // field at once, in the order the expected lists in the tests follow.
    TMainForm *f = MainForm;
    QStringList fields;
    for (QLineEdit *edit : {f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6, f->Edit7, f->Edit8, f->Edit9, f->Edit10,
                            f->Edit11, f->Edit12, f->Edit13, f->MaskEdit1, f->MaskEdit2, f->MaskEdit3})
        fields << edit->text();
    // The date is read as ISO so the comparison does not depend on the locale's date format, and
    // the check box is turned into the rank's word.
    fields << f->Memo1->toPlainText() << f->DateTimePicker1->date().toString(Qt::ISODate) << f->ComboBox1->currentText()
           << (f->CheckBox1->isChecked() ? "Administrator" : "User");
    return fields;
}

// These must match the prompt's text exactly. Unlike the named refusals, none of them names the
// row, because the row is gone.
const QString agentGone = "The agent no longer exists: he may have been deleted by another user.";
const QString categoryGone = "The category no longer exists: it may have been deleted by another user.";
const QString productGone = "The product no longer exists: it may have been finalized or deleted by another user.";
}

// The three record pages beside the main tree: what each loader shows and what each emptying
// leaves, and the Categories page by the user's rank.
class RecordPagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

private Q_SLOTS:
    // The world is built once because it is costly, while the scene is rebuilt in init so that
    // every test starts from the same rows.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
    }

    // Processing events first lets deferred work post its prompts before the check. Otherwise a
    // message raised late would escape the empty-requests check.
    void cleanup()
    {
        // The user's action ends, and with it what it has told.
        QCoreApplication::processEvents();
        QVERIFY(prompt->requests.isEmpty());
        prompt.reset();
        // Clearing the login lets the next init's LogInAs start from a logged-out state.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void anAgentFillsTheAgentsPage()
    {
        // Worked case for the expected list below: NULL middlename shows as "" and NULL
        // officephone as the mask's zeros. The time of borndate is dropped to "1980-05-06", sex=0
        // shows "Female", and rank=0 checks the box ("Administrator").
        world->database.Exec(
            QString("UPDATE users SET firstname='Bo', middlename=NULL, lastname='Berg', address='Main St 1', "
                    "email='bo@example.org', cnp='1800506', seria='AB', seria_number='123', "
                    "social_security_number='987', homephone='123-456-789-0123', officephone=NULL, "
                    "mobilephone='000-000-000-0007', details='notes', borndate='1980-05-06 11:59:59', sex=0, "
                    "`rank`=0 WHERE id=%1")
                .arg(scene->bob));
        // Text typed into Edit3 and Edit4 beforehand proves that loading overwrites it: both are
        // expected empty although the UPDATE sets nothing for them.
        MainForm->Edit3->setText("typed");
        MainForm->Edit4->setText("typed");

        // Selecting the node alone must load the agent; no loader is called directly here.
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Bob"));

        QCOMPARE(mainFormDomusterra->AgentId, scene->bob);
        QCOMPARE(AgentFields(), (QStringList{"Bob", "", "", "Bo", "", "Berg", "Main St 1", "bo@example.org", "1800506",
                                             "AB", "123", "987", "123-456-789-0123", "000-000-000-0000",
                                             "000-000-000-0007", "notes", "1980-05-06", "Female", "Administrator"}));

        // Emptying resets AgentId to 0 and the fields to defaults: masked phones to zeros, the
        // date to today, "Male" and "User".
        mainFormDomusterra->EmptyAgentForm();
        QCOMPARE(mainFormDomusterra->AgentId, 0);
        QCOMPARE(AgentFields(), (QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "000-000-000-0000",
                                             "000-000-000-0000", "000-000-000-0000", "",
                                             QDate::currentDate().toString(Qt::ISODate), "Male", "User"}));
    }

    void anAgentWithoutARowEmptiesThePage()
    {
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Bob"));
        // 999999 is an id the scene does not hold, so the loader falls back to emptying the page
        // and prompts agentGone.
        mainFormDomusterra->SetAgentForm(999999);
        QCOMPARE(mainFormDomusterra->AgentId, 0);
        QVERIFY(MainForm->Edit2->text().isEmpty());
        QCOMPARE(prompt->Texts(), QStringList{agentGone});
        // Cleared because cleanup fails on any prompt left unread.
        prompt->requests.clear();
    }

    void theAdministratorBoxFollowsTheNodeAbove_data()
    {
        // A non-zero user is logged in by that id as it stands; 0 means keep init's login as Ana.
        QTest::addColumn<int>("user");        // 0: Ana
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("the seeded Administrator") << 1 << "Administrator" << false;
        QTest::newRow("below an Administrator's group") << 1 << "Ana" << true;
        QTest::newRow("below a User") << 1 << "Bob" << false;
        QTest::newRow("the user himself") << 0 << "Ana" << false;
        QTest::newRow("below the User's group") << 0 << "Zed" << false;
    }

    void theAdministratorBoxFollowsTheNodeAbove()
    {
        QFETCH(int, user);
        QFETCH(QString, node);
        QFETCH(bool, enabled);
        // Ana is already logged in by init, so only other users log in again. Their tree is
        // expanded anew before a node is picked.
        if (user != 0) {
            world->LogInAs(user);
            MainForm->TreeView1->expandAll();
        }
        // The box is first set opposite to the expected state, so the comparison proves that
        // selecting the node set it.
        MainForm->CheckBox1->setEnabled(!enabled);
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(node));
        QCOMPARE(MainForm->CheckBox1->isEnabled(), enabled);
    }

    void aCategoryFillsTheCategoriesPage()
    {
        // The surrounding blanks check that details reach Memo2 untrimmed.
        world->database.Exec(QString("UPDATE categories SET details=' roomy ' WHERE id=%1").arg(scene->flats));
        mainFormDomusterra->SetCategoriesForm(scene->flats);
        QCOMPARE(MainForm->Edit14->text(), QString("Flats"));
        QCOMPARE(MainForm->Memo2->toPlainText(), QString(" roomy "));

        mainFormDomusterra->SetCategoriesForm(scene->land);   // details NULL
        QCOMPARE(MainForm->Edit14->text(), QString("Land"));
        QVERIFY(MainForm->Memo2->toPlainText().isEmpty());

        // A missing row resets CategoryId to 0, empties the name and prompts categoryGone, as the
        // agent loader does.
        mainFormDomusterra->SetCategoriesForm(999999);
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        QVERIFY(MainForm->Edit14->text().isEmpty());
        QCOMPARE(prompt->Texts(), QStringList{categoryGone});
        prompt->requests.clear();

        // Loaded again so the emptying below has a shown category to clear.
        mainFormDomusterra->SetCategoriesForm(scene->land);

        mainFormDomusterra->EmptyCategoriesForm();
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        QVERIFY(MainForm->Edit14->text().isEmpty());
    }

    void aProductFillsTheProductsPage_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<int>("type");
        // type is the RadioGroup1 index the page must show for that product's row in the scene.
        QTest::newRow("public Offer for Rent") << "Barn" << true << 2;
        QTest::newRow("private Buyer") << "Mansion" << false << 1;
        QTest::newRow("Ask to Rent") << "Loose" << true << 3;
    }

    void aProductFillsTheProductsPage()
    {
        QFETCH(QString, product);
        QFETCH(bool, isPublic);
        QFETCH(int, type);
        // The id is read from the tree node, so the test follows whatever ids the scene gave.
        const int id = QZTreeView::Info(CatalogueScene::Node(product)).id;
        world->database.Exec(QString("UPDATE products SET public=%1 WHERE id=%2").arg(isPublic ? 1 : 0).arg(id));
        // Preset opposite, so only the loader can make the box match isPublic.
        MainForm->CheckBox2->setChecked(!isPublic);
        mainFormDomusterra->SetProductsForm(id);
        QCOMPARE(mainFormDomusterra->ProductId, id);
        QCOMPARE(MainForm->Edit15->text(), product);
        QCOMPARE(MainForm->RadioGroup1->ItemIndex(), type);
        QCOMPARE(MainForm->CheckBox2->isChecked(), isPublic);
    }

    void aProductWithoutARowEmptiesThePageAsEmptyingDoes()
    {
        mainFormDomusterra->SetProductsForm(scene->mansion);
        // The page is dirtied first, with the box unchecked and a picture row added, so both
        // resets below are visible. They end checked with no rows.
        MainForm->CheckBox2->setChecked(false);
        MainForm->ListView1->AddRow({"front.jpg"});
        // A missing product must leave exactly what EmptyProductsForm leaves below: id 0, empty
        // name, radio index 0, the box checked and no pictures. It also prompts productGone.
        mainFormDomusterra->SetProductsForm(999999);
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QCOMPARE(MainForm->RadioGroup1->ItemIndex(), 0);
        QVERIFY(MainForm->CheckBox2->isChecked());
        QCOMPARE(MainForm->ListView1->topLevelItemCount(), 0);
        QCOMPARE(prompt->Texts(), QStringList{productGone});
        prompt->requests.clear();

        mainFormDomusterra->SetProductsForm(scene->mansion);
        MainForm->CheckBox2->setChecked(false);
        MainForm->ListView1->AddRow({"front.jpg"});
        mainFormDomusterra->EmptyProductsForm();
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QCOMPARE(MainForm->RadioGroup1->ItemIndex(), 0);
        QVERIFY(MainForm->CheckBox2->isChecked());
        QCOMPARE(MainForm->ListView1->topLevelItemCount(), 0);
    }

    void theCategoriesPageFollowsTheRank_data()
    {
        // Logins run in order and the last one decides; 0 stands for Ana, any other number is a
        // user id.
        QTest::addColumn<QList<int>>("logins");   // 0: Ana
        QTest::addColumn<bool>("editable");
        QTest::newRow("a User") << QList<int>{0} << false;
        QTest::newRow("an Administrator") << QList<int>{1} << true;
        QTest::newRow("an Administrator after a User") << QList<int>{0, 1} << true;
    }

    void theCategoriesPageFollowsTheRank()
    {
        QFETCH(QList<int>, logins);
        QFETCH(bool, editable);
        for (const int user : logins) {
            // Before each login both tab controls are moved off their first page, so the checks
            // below prove that logging in returns them to page 0.
            MainForm->PageControl1->setCurrentIndex(2);
            MainForm->PageControl2->setCurrentIndex(3);
            world->LogInAs(user == 0 ? scene->ana : user);
        }
        QCOMPARE(MainForm->PageControl1->currentIndex(), 0);
        QCOMPARE(MainForm->PageControl2->currentIndex(), 0);
        // A User gets a read-only Categories page with its three buttons disabled; an
        // Administrator gets it editable, also after a User was logged in.
        QCOMPARE(MainForm->Edit14->isReadOnly(), !editable);
        QCOMPARE(MainForm->Memo2->isReadOnly(), !editable);
        for (QPushButton *button : {MainForm->BitBtn11, MainForm->BitBtn12, MainForm->BitBtn13})
            QCOMPARE(button->isEnabled(), editable);
        if (!editable)
            QVERIFY(!MainForm->CheckBox1->isEnabled());
    }
};

// QTEST_MAIN supplies main for this suite. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(RecordPagesTest)
#include "RecordPagesTest.moc"
