/*
 * Builds one main window for the whole run in initTestCase, together with the global dbg and
 * mainConfig, and checks what the controller mainFormCtl does to that window. Fill puts a
 * non-default value into every control that EmptiedControls lists, so each check first proves the
 * control changed and then that EmptyForm or InitMainForm put back the listed value. init logs in
 * user 7 before each test. Tests that change other window state, such as enabled flags, read-only
 * flags or columns, set it back at their end, because the same window carries over into later
 * tests.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// The window controller: emptying the window, preparing it for the logged-in agent, and the
// question before the program closes.
class QZMainFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs these in declaration order, so the state restored at the end of one test is what
    // the next one starts from.
    void initTestCase();
    void init();
    void emptyFormResetsItsControls_data();
    void emptyFormResetsItsControls();
    void emptyFormLeavesTheRestAlone();
    void everyInitStartsFromAnEmptyWindow();
    void initWithNobodyLoggedInDoesNothing();
    void doExitApplication_data();
    void doExitApplication();
    void cleanupTestCase();

private:
    // Owned by the test object and deleted in cleanupTestCase.
    TestEnvironment *environment = nullptr;
};

namespace
{
QObject *Control(const QString &name)
{
    // Searches children recursively by object name and returns null for an unknown name, which
    // emptyFormResetsItsControls checks.
    return MainForm->findChild<QObject *>(name);
}

// What the control shows, in one comparable line.
QString Value(QObject *control)
{
    // An unknown type gives "?", which matches no expected value, so such a row fails.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? "checked" : "unchecked";
    if (auto *date = qobject_cast<QDateEdit *>(control))
        return date->date().toString(Qt::ISODate);
    if (auto *tree = qobject_cast<QTreeWidget *>(control))
        return QString("rows=%1").arg(tree->topLevelItemCount());
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return QString("index=%1 of %2").arg(combo->currentIndex()).arg(combo->count());
    if (auto *radio = qobject_cast<QZRadioGroup *>(control))
        return QString("index=%1").arg(radio->ItemIndex());
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return "?";
}

// The controls the controller empties and what each shows afterwards.
QList<QPair<QString, QString>> EmptiedControls()
{
    // The range 2 to 19 gives Edit2 through Edit19, 18 edits.
    QList<QPair<QString, QString>> controls;
    for (int i = 2; i <= 19; ++i)
        controls << qMakePair(QString("Edit%1").arg(i), QString());
    for (int i = 1; i <= 3; ++i)
        controls << qMakePair(QString("MaskEdit%1").arg(i), QString("000-000-000-0000"));
    for (int i = 1; i <= 3; ++i)
        controls << qMakePair(QString("Memo%1").arg(i), QString());
    for (int i = 1; i <= 18; ++i)
        controls << qMakePair(QString("CheckBox%1").arg(i), QString("unchecked"));
    // The date is read when the data is built, so it expects EmptyForm to reset the picker to
    // today.
    controls << qMakePair(QString("DateTimePicker1"), QDate::currentDate().toString(Qt::ISODate));
    controls << qMakePair(QString("TreeView1"), QString("rows=0")) << qMakePair(QString("TreeView2"), QString("rows=0"));
    for (int i = 1; i <= 11; ++i)
        controls << qMakePair(QString("ListView%1").arg(i), QString("rows=0"));
    // ComboBox1, 3 and 4 keep their items and return to a fixed index. ComboBox2, 5, 6 and 7 lose
    // all their items, which gives "index=-1 of 0".
    controls << qMakePair(QString("ComboBox1"), QString("index=0 of 2"))
             << qMakePair(QString("ComboBox2"), QString("index=-1 of 0"))
             << qMakePair(QString("ComboBox3"), QString("index=2 of 3"))
             << qMakePair(QString("ComboBox4"), QString("index=0 of 2"))
             << qMakePair(QString("ComboBox5"), QString("index=-1 of 0"))
             << qMakePair(QString("ComboBox6"), QString("index=-1 of 0"))
             << qMakePair(QString("ComboBox7"), QString("index=-1 of 0"))
             << qMakePair(QString("Label27"), QString("Transaction Opened on Date:"))
             << qMakePair(QString("Label31"), QString("Product Price: 0"))
             << qMakePair(QString("Label35"), QString("Total Taxes: 0; Total: 0"))
             << qMakePair(QString("RadioGroup1"), QString("index=0"))
             << qMakePair(QString("RadioGroup2"), QString("index=2"));
    return controls;
}

// Gives every emptied control something to lose, as a loaded window has.
void Fill()
{
    // The pattern matches every EditN, including names that EmptiedControls does not check.
    for (QLineEdit *edit : MainForm->findChildren<QLineEdit *>(QRegularExpression("^Edit\\d+$")))
        edit->setText("left over " + edit->objectName());
    for (QLineEdit *phone : {MainForm->MaskEdit1, MainForm->MaskEdit2, MainForm->MaskEdit3})
        phone->setText("123-456-789-0123");
    for (QPlainTextEdit *memo : MainForm->findChildren<QPlainTextEdit *>())
        memo->setPlainText("left over");
    for (QCheckBox *box : MainForm->findChildren<QCheckBox *>(QRegularExpression("^CheckBox\\d+$")))
        box->setChecked(true);
    MainForm->DateTimePicker1->setDate(QDate(2001, 2, 3));
    // Each tree gets two top-level rows and one child, so "rows=0" requires all of them to be
    // removed.
    for (QTreeWidget *tree : MainForm->findChildren<QTreeWidget *>(QRegularExpression("^(TreeView|ListView)\\d+$"))) {
        auto *row = new QTreeWidgetItem(tree, {"1", "left over"});
        new QTreeWidgetItem(row, {"2", "child"});
        new QTreeWidgetItem(tree, {"3", "left over"});
    }
    // Moves ComboBox1, 3 and 4 off their emptied indexes of 0, 2 and 0.
    MainForm->ComboBox1->setCurrentIndex(1);
    MainForm->ComboBox3->setCurrentIndex(0);
    MainForm->ComboBox4->setCurrentIndex(1);
    // Two added items give these combos something that emptying has to clear.
    for (QComboBox *combo : {MainForm->ComboBox2, MainForm->ComboBox5, MainForm->ComboBox6, MainForm->ComboBox7}) {
        combo->addItems({"left", "over"});
        combo->setCurrentIndex(1);
    }
    for (QLabel *label : {MainForm->Label27, MainForm->Label31, MainForm->Label35})
        label->setText("left over");
    // Moves both radio groups off their emptied indexes of 0 and 2.
    MainForm->RadioGroup1->SetItemIndex(3);
    MainForm->RadioGroup2->SetItemIndex(0);
}
}

void QZMainFormTest::initTestCase()
{
    // These globals are shared by every test. MainForm is the one window that all of them change.
    environment = new TestEnvironment;
    dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    MainForm = new TMainForm;
}

void QZMainFormTest::init()
{
    // A non-zero id counts as logged in. The name appears in the title that
    // everyInitStartsFromAnEmptyWindow expects.
    mainConfig->currentUserId = 7;
    mainConfig->currentUserName = "Ana Pop";
    // Set to false so that DoExitApplication asks its question unless a row sets it otherwise.
    mainConfig->exitApplication = false;
}

void QZMainFormTest::emptyFormResetsItsControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    for (const auto &[name, value] : EmptiedControls())
        QTest::newRow(qPrintable(name)) << name << value;
}

void QZMainFormTest::emptyFormResetsItsControls()
{
    QFETCH(QString, name);
    QFETCH(QString, value);

    QObject *control = Control(name);
    QVERIFY(control);
    Fill();
    // Without this check a control that Fill missed would pass even if EmptyForm did nothing to
    // it.
    QVERIFY(Value(control) != value);
    mainFormCtl->EmptyForm();
    QCOMPARE(Value(control), value);
}

void QZMainFormTest::emptyFormLeavesTheRestAlone()
{
    Fill();
    // The title, tab pages, picture, enabled and read-only flags, list columns and combo items set
    // here must all survive EmptyForm unchanged.
    MainForm->setWindowTitle("before");
    MainForm->PageControl1->setCurrentIndex(2);
    MainForm->PageControl2->setCurrentIndex(3);
    MainForm->PageControl3->setCurrentIndex(4);
    QPixmap picture(40, 30);
    picture.fill(Qt::blue);
    MainForm->Image1->SetPicture(picture);
    MainForm->PMLV10ProductDetails->setEnabled(true);
    MainForm->PMTV2ProductType->setEnabled(false);
    MainForm->BitBtn11->setEnabled(false);
    MainForm->Edit14->setReadOnly(true);
    MainForm->ListView10->SetColumns({{"Id", 30}, {"User Name", 120}});

    mainFormCtl->EmptyForm();

    QCOMPARE(MainForm->windowTitle(), QString("before"));
    QCOMPARE(MainForm->PageControl1->currentIndex(), 2);
    QCOMPARE(MainForm->PageControl2->currentIndex(), 3);
    QCOMPARE(MainForm->PageControl3->currentIndex(), 4);
    QCOMPARE(MainForm->Image1->Picture().size(), QSize(40, 30));
    QVERIFY(MainForm->PMLV10ProductDetails->isEnabled());
    QVERIFY(!MainForm->PMTV2ProductType->isEnabled());
    QVERIFY(!MainForm->BitBtn11->isEnabled());
    QVERIFY(MainForm->Edit14->isReadOnly());
    QCOMPARE(MainForm->ListView10->columnCount(), 2);
    QCOMPARE(MainForm->ComboBox1->count(), 2);
    QCOMPARE(MainForm->ComboBox3->itemText(2), QString(" +/-"));

    // Restores the state of the shared window for the tests that follow.
    MainForm->PMLV10ProductDetails->setEnabled(false);
    MainForm->PMTV2ProductType->setEnabled(true);
    MainForm->BitBtn11->setEnabled(true);
    MainForm->Edit14->setReadOnly(false);
    MainForm->ListView10->SetColumns({{"Id", 50}});
}

void QZMainFormTest::everyInitStartsFromAnEmptyWindow()
{
    // A login, then a change of the server address: each load starts from nothing.
    for (int load = 0; load < 2; ++load) {
        Fill();
        mainFormCtl->InitMainForm();
        for (const auto &[name, value] : EmptiedControls())
            QVERIFY2(Value(Control(name)) == value, qPrintable(name + " after load " + QString::number(load)));
    }
    // The title joins a fixed text with the user name that init set.
    QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Ana Pop"));
    QVERIFY(MainForm->PageControl1->isEnabled());
}

void QZMainFormTest::initWithNobodyLoggedInDoesNothing()
{
    mainConfig->currentUserId = 0;
    MainForm->setWindowTitle("Redezirivu Domusterra");
    // With user id 0, ApplyLoginState disables the pages and menus first. InitMainForm must then
    // change nothing, not even the filled edits.
    MainForm->ApplyLoginState();
    Fill();

    mainFormCtl->InitMainForm();

    QCOMPARE(MainForm->windowTitle(), QString("Redezirivu Domusterra"));
    QCOMPARE(MainForm->Edit2->text(), QString("left over Edit2"));
    QVERIFY(!MainForm->PageControl1->isEnabled());
    QVERIFY(!MainForm->MMDomusterra->menuAction()->isEnabled());
    QVERIFY(!MainForm->MMTransactions->menuAction()->isEnabled());
}

void QZMainFormTest::doExitApplication_data()
{
    QTest::addColumn<bool>("exitApplication");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<bool>("asked");

    QTest::newRow("Yes") << false << int(Prompt::Answer::Yes) << true << true;
    QTest::newRow("No") << false << int(Prompt::Answer::No) << false << true;
    // When exitApplication is already true the window closes without asking, even though the
    // scripted answer would be No.
    QTest::newRow("exit without asking") << true << int(Prompt::Answer::No) << true << false;
}

void QZMainFormTest::doExitApplication()
{
    QFETCH(bool, exitApplication);
    QFETCH(int, answer);
    QFETCH(bool, mayClose);
    QFETCH(bool, asked);

    ScriptedPrompt prompt;
    // The prompt answers with the scripted value and records every request it receives.
    prompt.Answer(Prompt::Answer(answer));
    mainConfig->exitApplication = exitApplication;

    QCOMPARE(mainFormCtl->DoExitApplication(), mayClose);
    QCOMPARE(prompt.requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(prompt.requests.first().kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt.requests.first().caption, QString("Confirmation!"));
        QCOMPARE(prompt.requests.first().text, QString("Do you want to close the \"Domusterra\" application?"));
    }
}

void QZMainFormTest::cleanupTestCase()
{
    // exitApplication true is the state in which DoExitApplication closes without asking, as the
    // last doExitApplication row shows. It is set before MainForm is deleted.
    mainConfig->exitApplication = true;
    delete MainForm;
    MainForm = nullptr;
    delete environment;
}

// QTEST_MAIN runs the slots in the order the class declares them.
QTEST_MAIN(QZMainFormTest)
#include "QZMainFormTest.moc"
