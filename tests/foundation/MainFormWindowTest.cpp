/*
 * Checks the main window's behaviour as a whole through one TMainForm, created in initTestCase and
 * shared by every test. init logs user 3 in again, clears the exit and connection flags, reapplies
 * the login state and shows the tray icon, so each test starts the same way. cleanup hides the
 * window without a question and disconnects what tests connected to the two dialog-request
 * signals. ScriptedPrompt objects record each question the window asks, in requests and Texts, and
 * hand out the answers queued with Answer, in order. Tests drive the window with keys, actions and
 * emitted signals, then check visibility, the tray icon and signal spies.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QtTest>

// What the main window does as a whole: the show sequence, closing and its question, Escape,
// the tray, the phone fields, the keys that run a page's button and the drag cursors.
class MainFormWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showSequence_data();
    void showSequence();

    void escapeFromAnyControlAsks_data();
    void escapeFromAnyControlAsks();
    void everyCloseAsks_data();
    void everyCloseAsks();
    void exitApplicationClosesWithoutAsking();
    void closingFromTheTrayAsksWithoutTheWindow();
    void yesFromTheTrayEndsTheProgram();

    void trayToggle();

    void phoneFieldEntered_data();
    void phoneFieldEntered();
    void phoneDigitsReplaceZeros_data();
    void phoneDigitsReplaceZeros();
    void phoneRuleSettles();

    void enterRunsThePageButton_data();
    void enterRunsThePageButton();
    void otherKeysAndFieldsRunNothing_data();
    void otherKeysAndFieldsRunNothing();
    void nobodyLoggedInRunsNothing();

    void dragCursors_data();
    void dragCursors();
    void foreignDropIsRefused();

    void contractsSelection();

    void cleanupTestCase();

private:
    void ShowLoggedIn();
    QList<QPushButton *> RouteButtons() const;

    // Owned by the test. It is created first in initTestCase and deleted last in cleanupTestCase.
    TestEnvironment *environment = nullptr;
};

void MainFormWindowTest::initTestCase()
{
    environment = new TestEnvironment;
    dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    // Never rebuilt, so every test has to leave the window in a state that init can reset.
    MainForm = new TMainForm;
}

void MainFormWindowTest::init()
{
    // nobodyLoggedInRunsNothing logs everyone out and showSequence changes the user, so the agent
    // is logged in again before every test.
    mainConfig->currentUserId = 3;
    mainConfig->currentUserName = "agent";
    mainConfig->exitApplication = false;
    mainConfig->connectionFailed = false;
    // Has to follow the change of user: with id 0 it disables the page control and two menus, as
    // nobodyLoggedInRunsNothing checks.
    MainForm->ApplyLoginState();
    // Closing tests hide the tray icon, and escapeFromAnyControlAsks and
    // closingFromTheTrayAsksWithoutTheWindow expect it to be shown.
    MainForm->TrayIcon1->show();
}

void MainFormWindowTest::cleanup()
{
    // Leave the window hidden without asking anything.
    const bool exiting = mainConfig->exitApplication;
    mainConfig->exitApplication = true;
    MainForm->hide();
    // showNormal clears a minimised state, such as trayToggle leaves when there is no system tray,
    // so the next show starts from a normal window.
    MainForm->showNormal();
    MainForm->hide();
    QCoreApplication::processEvents();
    mainConfig->exitApplication = exiting;
    // showSequence connects lambdas that capture its local variables by reference. They must not
    // outlive that test.
    MainForm->disconnect(MainForm, &TMainForm::ServerHostFormWanted, nullptr, nullptr);
    MainForm->disconnect(MainForm, &TMainForm::LoginFormWanted, nullptr, nullptr);
}

void MainFormWindowTest::ShowLoggedIn()
{
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    QCoreApplication::processEvents();
}

QList<QPushButton *> MainFormWindowTest::RouteButtons() const
{
    // The buttons that keys can run. The key tests spy on all six and expect at most the named one
    // to be clicked.
    return {MainForm->BitBtn7, MainForm->BitBtn9, MainForm->BitBtn12, MainForm->BitBtn15, MainForm->BitBtn26,
            MainForm->BitBtn27};
}

void MainFormWindowTest::showSequence_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<bool>("exitApplication");
    QTest::addColumn<bool>("connectionFailed");
    QTest::addColumn<bool>("exitInServerDialog");
    QTest::addColumn<QString>("dialogs");  // the dialogs opened, in order
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("first show") << 0 << false << false << false << "login" << true;
    // connectionFailed asks for the server dialog before the login dialog, which gives
    // "server,login".
    QTest::newRow("connection failed") << 0 << false << true << false << "server,login" << true;
    // The lambda below sets exitApplication inside the server request, so no login follows and the
    // window does not stay open.
    QTest::newRow("exit in server dialog") << 0 << false << true << true << "server" << false;
    QTest::newRow("back from the tray") << 3 << false << false << false << "" << true;
    // With exitApplication already set, no dialog is requested even though the connection failed,
    // and the window closes.
    QTest::newRow("exit already decided") << 0 << true << true << false << "" << false;
}

void MainFormWindowTest::showSequence()
{
    QFETCH(int, userId);
    QFETCH(bool, exitApplication);
    QFETCH(bool, connectionFailed);
    QFETCH(bool, exitInServerDialog);
    QFETCH(QString, dialogs);
    QFETCH(bool, staysOpen);

    // No answers are queued: the last check proves that the show sequence asks no question.
    ScriptedPrompt prompt;
    mainConfig->currentUserId = userId;
    mainConfig->exitApplication = exitApplication;
    mainConfig->connectionFailed = connectionFailed;
    QStringList opened;
    connect(MainForm, &TMainForm::ServerHostFormWanted, this, [&] {
        opened << "server";
        if (exitInServerDialog)
            mainConfig->exitApplication = true;
    });
    connect(MainForm, &TMainForm::LoginFormWanted, this, [&] { opened << "login"; });

    MainForm->show();
    QCoreApplication::processEvents();  // the sequence runs once the show is done
    // QTRY because the requests can come from queued events. Joined, the rows compare as "",
    // "login" or "server,login".
    QTRY_COMPARE(opened.join(','), dialogs);
    QTRY_COMPARE(MainForm->isVisible(), staysOpen);
    QVERIFY(prompt.requests.isEmpty());
}

void MainFormWindowTest::escapeFromAnyControlAsks_data()
{
    QTest::addColumn<QString>("control");
    for (const char *control : {"Edit2", "Edit3", "MaskEdit1", "Memo1", "DateTimePicker1", "ComboBox1", "CheckBox1",
                                "BitBtn9", "TreeView1", "ListView1", "ListView11", "TreeView2", "ComboBox2",
                                "Edit16", "ListView8", "Edit18"})
        QTest::newRow(control) << control;
}

void MainFormWindowTest::escapeFromAnyControlAsks()
{
    QFETCH(QString, control);

    ShowLoggedIn();
    auto *widget = MainForm->findChild<QWidget *>(control);
    Reveal(widget);
    QVERIFY(widget->isVisible());
    widget->setFocus();
    // Shows that answering No leaves the window's contents as they were.
    MainForm->Edit2->setText("kept");

    ScriptedPrompt prompt;
    prompt.Answer(Prompt::Answer::No);
    QTest::keyClick(widget, Qt::Key_Escape);

    // The same question, with the "Confirmation!" caption, whichever control has focus.
    QCOMPARE(prompt.Texts(), QStringList{"Do you want to close the \"Domusterra\" application?"});
    QCOMPARE(prompt.requests.first().caption, QString("Confirmation!"));
    QVERIFY(MainForm->isVisible());
    QCOMPARE(MainForm->Edit2->text(), QString("kept"));
    QVERIFY(MainForm->TrayIcon1->isVisible());
}

void MainFormWindowTest::everyCloseAsks_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Exit in the main menu") << "MMExit";
    QTest::newRow("Exit in the tray menu") << "PMTrayExit";
    // An empty route calls close() directly, the path the title bar's close button takes.
    QTest::newRow("the window's close button") << "";
}

void MainFormWindowTest::everyCloseAsks()
{
    QFETCH(QString, route);

    ShowLoggedIn();
    ScriptedPrompt prompt;
    prompt.Answer(Prompt::Answer::No);
    // Answers are used in order: the first close gets No and stays open, the second gets Yes.
    prompt.Answer(Prompt::Answer::Yes);
    const auto close = [&] {
        if (route.isEmpty())
            MainForm->close();
        else
            MainForm->findChild<QAction *>(route)->trigger();
    };

    close();
    QCOMPARE(prompt.requests.size(), 1);
    QVERIFY(MainForm->isVisible());

    close();
    QCOMPARE(prompt.requests.size(), 2);
    QVERIFY(!MainForm->isVisible());
    // Yes also removes the tray icon.
    QVERIFY(!MainForm->TrayIcon1->isVisible());
}

void MainFormWindowTest::exitApplicationClosesWithoutAsking()
{
    ShowLoggedIn();
    ScriptedPrompt prompt;
    // Set after the window is shown. Escape then closes at once, and nothing is asked.
    mainConfig->exitApplication = true;
    QTest::keyClick(MainForm->Edit2, Qt::Key_Escape);
    QVERIFY(prompt.requests.isEmpty());
    QVERIFY(!MainForm->isVisible());
    QVERIFY(!MainForm->TrayIcon1->isVisible());
}

void MainFormWindowTest::closingFromTheTrayAsksWithoutTheWindow()
{
    ShowLoggedIn();
    MainForm->hide();
    ScriptedPrompt prompt;
    prompt.Answer(Prompt::Answer::No);

    // Tray Exit asks even while the window is hidden.
    MainForm->PMTrayExit->trigger();

    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().caption, QString("Confirmation!"));
    QVERIFY(MainForm->isHidden());
    QVERIFY(MainForm->TrayIcon1->isVisible());
    // Back from the tray, the window is as it was.
    MainForm->PMTrayMinimizeToTray->trigger();
    QVERIFY(MainForm->isVisible());
}

void MainFormWindowTest::yesFromTheTrayEndsTheProgram()
{
    ShowLoggedIn();
    MainForm->hide();
    ScriptedPrompt prompt;
    prompt.Answer(Prompt::Answer::Yes);

    // With no window on the screen, only the close itself can end the message loop.
    QTimer::singleShot(0, MainForm->PMTrayExit, &QAction::trigger);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    giveUp.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(prompt.requests.size(), 1);
    QVERIFY(!MainForm->TrayIcon1->isVisible());
}

void MainFormWindowTest::trayToggle()
{
    ScriptedPrompt prompt;
    // Created before the show, so a login request during the show would be counted.
    QSignalSpy logins(MainForm, &TMainForm::LoginFormWanted);
    ShowLoggedIn();

    // Without a system tray (as here) a hidden window could not come back: it is minimised.
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    MainForm->MMMinimizeToTray->trigger();
    // Without a tray the action minimises the window instead of hiding it.
    QVERIFY(tray ? MainForm->isHidden() : MainForm->isMinimized());

    // The double click restores the window from either state.
    Q_EMIT MainForm->TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(MainForm->isVisible());
    QVERIFY(!MainForm->isMinimized());

    // The tray menu item toggles: the first trigger puts the window away, the second brings it
    // back.
    MainForm->PMTrayMinimizeToTray->trigger();
    QVERIFY(tray ? MainForm->isHidden() : MainForm->isMinimized());
    MainForm->PMTrayMinimizeToTray->trigger();
    QVERIFY(MainForm->isVisible() && !MainForm->isMinimized());

    // Hidden in the tray, a double click brings it back; logged in, nothing else opens.
    MainForm->hide();
    Q_EMIT MainForm->TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(MainForm->isVisible());
    // A single click leaves a shown window shown.
    Q_EMIT MainForm->TrayIcon1->activated(QSystemTrayIcon::Trigger);
    QVERIFY(MainForm->isVisible());
    // Runs queued events before the count, so a late login request would show up.
    QCoreApplication::processEvents();
    QCOMPARE(logins.count(), 0);
    QVERIFY(prompt.requests.isEmpty());
}

void MainFormWindowTest::phoneFieldEntered_data()
{
    QTest::addColumn<QString>("field");
    for (const char *field : {"MaskEdit1", "MaskEdit2", "MaskEdit3"})
        QTest::newRow(field) << field;
}

void MainFormWindowTest::phoneFieldEntered()
{
    QFETCH(QString, field);

    ShowLoggedIn();
    auto *phone = MainForm->findChild<QLineEdit *>(field);
    Reveal(phone);
    MainForm->Edit2->setFocus();
    {
        const QSignalBlocker quiet(phone);  // an untouched field, as the window is built
        phone->setText("");
    }
    // An empty field shows the mask's placeholders, in groups of 3, 3, 3 and 4.
    QCOMPARE(phone->displayText(), QString("___-___-___-____"));

    phone->setFocus();
    // Focus alone fills the mask with zeros.
    QCOMPARE(phone->text(), QString("000-000-000-0000"));
}

void MainFormWindowTest::phoneDigitsReplaceZeros_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    // Typed digits overwrite zeros from the cursor on. The dashes sit at 3, 7 and 11, so 4 is the
    // start of the second group and 12 the start of the last.
    QTest::newRow("three at the start") << 0 << "123" << "123-000-000-0000";
    // Thirteen digits fill every digit place; the cursor steps over each dash.
    QTest::newRow("over the dashes") << 0 << "0721234567890" << "072-123-456-7890";
    QTest::newRow("in the middle") << 4 << "55" << "000-550-000-0000";
    QTest::newRow("the last group") << 12 << "9" << "000-000-000-9000";
}

void MainFormWindowTest::phoneDigitsReplaceZeros()
{
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    ShowLoggedIn();
    QLineEdit *phone = MainForm->MaskEdit2;
    Reveal(phone);
    phone->clear();
    phone->setFocus();
    phone->setCursorPosition(position);
    QTest::keyClicks(phone, typed);
    QCOMPARE(phone->text(), text);

    // A digit taken out leaves a zero in its place.
    phone->setCursorPosition(position + 1);
    QTest::keyClick(phone, Qt::Key_Backspace);
    QString expected = text;
    expected[position] = '0';
    QCOMPARE(phone->text(), expected);
}

void MainFormWindowTest::phoneRuleSettles()
{
    QLineEdit *phone = MainForm->MaskEdit3;
    // A full value first, so that "12" is a change. The spy is made afterwards and counts from
    // zero.
    phone->setText("111-111-111-1111");
    QSignalSpy changes(phone, &QLineEdit::textChanged);
    // setText follows the same rule as typing: "12" fills from the start, and the rest becomes
    // zeros.
    phone->setText("12");
    QCOMPARE(phone->text(), QString("120-000-000-0000"));
    QCOMPARE(changes.count(), 2);  // the program's text, then the zeros; writing them back changes nothing
}

void MainFormWindowTest::enterRunsThePageButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");

    // Return or keypad Enter in a field runs the button of that field's page. BitBtn9 serves the
    // agent fields listed below.
    QTest::newRow("Edit3") << "Edit3" << int(Qt::Key_Return) << "BitBtn7";
    QTest::newRow("Edit4 keypad Enter") << "Edit4" << int(Qt::Key_Enter) << "BitBtn7";
    for (const char *field : {"Edit2", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11", "Edit12",
                              "Edit13", "MaskEdit1", "MaskEdit2", "MaskEdit3", "DateTimePicker1", "ComboBox1",
                              "CheckBox1"})
        QTest::newRow(field) << field << int(Qt::Key_Return) << "BitBtn9";
    QTest::newRow("Edit15") << "Edit15" << int(Qt::Key_Return) << "BitBtn15";
    QTest::newRow("ComboBox2") << "ComboBox2" << int(Qt::Key_Return) << "BitBtn27";
    // Delete, not Enter, runs the taxes list's button.
    QTest::newRow("Delete in ListView5") << "ListView5" << int(Qt::Key_Delete) << "BitBtn26";
}

void MainFormWindowTest::enterRunsThePageButton()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, button);

    ShowLoggedIn();
    auto *widget = MainForm->findChild<QWidget *>(field);
    Reveal(widget);
    widget->setFocus();

    // One spy per route button, in RouteButtons order, so index i of clicks matches button i.
    QList<QSharedPointer<QSignalSpy>> clicks;
    for (QPushButton *routed : RouteButtons())
        clicks << QSharedPointer<QSignalSpy>::create(routed, &QPushButton::clicked);
    std::unique_ptr<QSignalSpy> returnPressed;
    // Only line edits have returnPressed. For other controls just the button clicks are checked.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        returnPressed = std::make_unique<QSignalSpy>(edit, &QLineEdit::returnPressed);

    QTest::keyClick(widget, Qt::Key(key));

    for (int i = 0; i < clicks.size(); ++i)
        QCOMPARE(clicks.at(i)->count(), RouteButtons().at(i)->objectName() == button ? 1 : 0);
    // The key still reaches the field.
    if (returnPressed)
        QCOMPARE(returnPressed->count(), 1);
}

void MainFormWindowTest::otherKeysAndFieldsRunNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");

    // Fields outside the table, and keys other than the one a field uses: Delete in Edit2, where
    // Return runs BitBtn9, or Space in ListView5, where Delete runs BitBtn26.
    QTest::newRow("Enter in the contacts search") << "Edit19" << int(Qt::Key_Return);
    QTest::newRow("Enter in the details") << "Memo1" << int(Qt::Key_Return);
    QTest::newRow("Enter in the search text") << "Edit18" << int(Qt::Key_Return);
    QTest::newRow("Delete in the user name") << "Edit2" << int(Qt::Key_Delete);
    QTest::newRow("Delete in the contracts of a transaction") << "ListView4" << int(Qt::Key_Delete);
    QTest::newRow("Delete in the contracts") << "ListView8" << int(Qt::Key_Delete);
    QTest::newRow("Space in the taxes") << "ListView5" << int(Qt::Key_Space);
}

void MainFormWindowTest::otherKeysAndFieldsRunNothing()
{
    QFETCH(QString, field);
    QFETCH(int, key);

    QList<QSharedPointer<QSignalSpy>> clicks;
    for (QPushButton *routed : RouteButtons())
        clicks << QSharedPointer<QSignalSpy>::create(routed, &QPushButton::clicked);
    // The key goes straight to the widget, without showing the window first.
    QTest::keyClick(MainForm->findChild<QWidget *>(field), Qt::Key(key));
    for (const auto &spy : clicks)
        QCOMPARE(spy->count(), 0);
}

void MainFormWindowTest::nobodyLoggedInRunsNothing()
{
    mainConfig->currentUserId = 0;
    MainForm->ApplyLoginState();
    QVERIFY(!MainForm->PageControl1->isEnabled());
    QVERIFY(!MainForm->MMDomusterra->menuAction()->isEnabled());
    QVERIFY(!MainForm->MMTransactions->menuAction()->isEnabled());
    // Tools and File stay enabled while nobody is logged in.
    QVERIFY(MainForm->MMTools->menuAction()->isEnabled());
    QVERIFY(MainForm->MMFile->menuAction()->isEnabled());

    QSignalSpy adds(MainForm->BitBtn9, &QPushButton::clicked);
    QSignalSpy taxes(MainForm->BitBtn26, &QPushButton::clicked);
    QTest::keyClick(MainForm->Edit2, Qt::Key_Return);
    QTest::keyClick(MainForm->ListView5, Qt::Key_Delete);
    // QAbstractButton::click does nothing on a disabled button, so no signal shows that BitBtn9
    // cannot run. init logs the agent in again for the next test.
    MainForm->BitBtn9->click();
    QCOMPARE(adds.count(), 0);
    QCOMPARE(taxes.count(), 0);
}

void MainFormWindowTest::dragCursors_data()
{
    QTest::addColumn<QString>("tree");
    QTest::newRow("TreeView1") << "TreeView1";
    QTest::newRow("TreeView2") << "TreeView2";
}

void MainFormWindowTest::dragCursors()
{
    QFETCH(QString, tree);

    auto *view = MainForm->findChild<QZTreeView *>(tree);
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    Q_EMIT view->DragStarted();
    QCOMPARE(view->cursor().shape(), Qt::DragMoveCursor);
    // Clearing the cursor first proves that DragMoved sets the drag cursor itself rather than
    // keeping the one from DragStarted.
    view->unsetCursor();
    Q_EMIT view->DragMoved();
    QCOMPARE(view->cursor().shape(), Qt::DragMoveCursor);
    Q_EMIT view->DragEnded();
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
}

void MainFormWindowTest::foreignDropIsRefused()
{
    QZTreeView *tree = MainForm->TreeView1;
    tree->clear();
    // A single item, so the count below shows whether the drop added anything.
    new QTreeWidgetItem(tree, {"Administrator"});
    QSignalSpy drops(tree, &QZTreeView::Dropped);
    QMimeData data;
    data.setText("from elsewhere");
    // Plain text from outside the program, with no tree items in it.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Item views take drops on their viewport, so the event is sent there.
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(drops.count(), 0);
    QCOMPARE(tree->topLevelItemCount(), 1);
    tree->clear();
}

void MainFormWindowTest::contractsSelection()
{
    QZListView *contracts = MainForm->ListView8;
    // Three rows, so that select all has more than one row to select.
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(contracts, {QString::number(i + 1), "contract"});
    MainForm->PMLV8SelectAll->trigger();
    QCOMPARE(contracts->selectedItems().size(), 3);
    MainForm->PMLV8DeselectAll->trigger();
    QCOMPARE(contracts->selectedItems().size(), 0);
    // The list is cleared because the window is shared with the other tests.
    contracts->clear();
}

void MainFormWindowTest::cleanupTestCase()
{
    // Set before the delete so that the shared window goes without asking the close question.
    mainConfig->exitApplication = true;
    delete MainForm;
    MainForm = nullptr;
    // The environment goes last, the reverse of initTestCase, where it came first.
    delete environment;
}

QTEST_MAIN(MainFormWindowTest)
#include "MainFormWindowTest.moc"
