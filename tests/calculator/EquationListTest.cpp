/*
 * Drives the Calculator page's equation list and the Add Equation editor through their buttons,
 * menu entries and keys. It then checks the equations table, the list as shown and each message
 * raised. Rows are written straight into the table with Add, and the list is refilled through
 * mainFormTransactions. Modal windows are run by DialogScript, so a test can act while they are
 * open, and ScriptedPrompt records messages instead of showing them. init empties the table and
 * resets its counter, so the first Add gets id 1 and expected rows can name literal ids.
 */
#include "calculator/AddEquationUnit.h"
#include "calculator/EqRequestVariableValUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using Rows = QList<QStringList>;

// The Calculator page's equation list and the equation editor, on the main program's world.
// Changes of another agent are made on the fixture's own connection, beside the program's.
class EquationListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowsTakeTheirPlacesInTheStartupOrder();
    void listIsFilledByNameWithRunningNumbers();
    void newEquationIsSavedAsTyped();
    void savingUnderAnExistingNameReplacesThatEquation();
    void editingLoadsTrimmedTextsAndUpdatesInPlace();
    void renamingOntoAnotherNameIsRefused_data();
    void renamingOntoAnotherNameIsRefused();
    void missingNameOrTextIsSaid_data();
    void missingNameOrTextIsSaid();
    void selectionMessages_data();
    void selectionMessages();
    void deletingSelectedRowsAsksNothingAndRenumbers_data();
    void deletingSelectedRowsAsksNothingAndRenumbers();
    void equationDeletedBeforeCompute();
    void equationDeletedBeforeEdit();
    void computeShowsTheStoredText_data();
    void computeShowsTheStoredText();
    void computeWithTheTokenAsksForThePrice();
    void keyFilter_data();
    void keyFilter();
    void keypadInsertsAtTheCaret();
    void popupMenuEditsTheMemo();
    void pastedLetterEndsInASyntaxError();
    void everyShowingAfterAnEditIsANewEquation_data();
    void everyShowingAfterAnEditIsANewEquation();

private:
    // Inserts on the fixture's connection, so the program sees the row only after a refill.
    // Returns the new id, and aborts the whole run if the insert fails.
    int Add(const QString &name, const QString &text, int cyclic = 0) const;
    // The stored rows by id: id, cyclic, name, equation.
    Rows Stored() const;
    // The list as shown: number and name.
    static Rows Listed();
    // Clears the selection, then selects each row whose name column equals one of names exactly;
    // names not listed select nothing.
    static void Select(const QStringList &names);
    // Clicks the main window's button or triggers its menu entry of that name.
    static void Press(const QString &command);
    // Shows the editor by trigger and runs action inside its modal loop; the editor is then
    // closed. Returns how often it was shown.
    static int InEditor(const std::function<void()> &trigger, const std::function<void()> &action);
    static void Type(const QString &name, const QString &text);
    // Gives the texts of the messages raised since init made the prompt.
    QStringList Messages() const { return prompt->Texts(); }

    // Made once for the whole test case; each test reuses its windows and connection.
    std::unique_ptr<ProgramWorld> world;
    // Replaced in init, so Messages holds only the current test's messages.
    std::unique_ptr<ScriptedPrompt> prompt;
};

namespace
{
// The placeholder an equation uses for a product's price; when it is present, Compute asks for a
// price.
const QString token = "${PRODUCT_PRICE}";
const QString selectOne = "Please select one single row from list.";
const QString selectSome = "Please select at least one row from list.";
}

void EquationListTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    world = std::make_unique<ProgramWorld>();
}

void EquationListTest::init()
{
    // Emptying the table and resetting its counter makes the first Add return id 1, which the
    // literal ids in expected rows rely on.
    world->database.Exec("DELETE FROM equations");
    world->database.Exec("ALTER TABLE equations AUTO_INCREMENT=1");
    prompt = std::make_unique<ScriptedPrompt>();
    world->LogInAs(1);
}

void EquationListTest::cleanup()
{
    // The prompt is dropped and the login state cleared, so the next init logs in afresh with a
    // new recorder.
    prompt.reset();
    mainConfig->ClearLoginState();
}

void EquationListTest::cleanupTestCase()
{
    // The program's windows are destroyed while the application object still exists.
    world.reset();
}

int EquationListTest::Add(const QString &name, const QString &text, int cyclic) const
{
    QSqlQuery query(world->database.Connection());
    query.prepare("INSERT INTO equations (cyclic, name, equation) VALUES (?, ?, ?)");
    query.addBindValue(cyclic);
    query.addBindValue(name);
    query.addBindValue(text);
    if (!query.exec())
        qFatal("cannot add an equation: %s", qPrintable(query.lastError().text()));
    return query.lastInsertId().toInt();
}

Rows EquationListTest::Stored() const
{
    Rows rows;
    QSqlQuery query(world->database.Connection());
    query.exec("SELECT id, cyclic, name, equation FROM equations ORDER BY id");
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString()};
    return rows;
}

Rows EquationListTest::Listed()
{
    Rows rows;
    const QZListView *list = MainForm->ListView7;
    // Column 0 is the running number shown, and column 1 is the name.
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        rows << QStringList{list->topLevelItem(index)->text(0), list->topLevelItem(index)->text(1)};
    return rows;
}

void EquationListTest::Select(const QStringList &names)
{
    QZListView *list = MainForm->ListView7;
    list->clearSelection();
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        if (names.contains(list->topLevelItem(index)->text(1)))
            list->topLevelItem(index)->setSelected(true);
}

void EquationListTest::Press(const QString &command)
{
    // Buttons are tried before actions; a name that matches neither fails the current test.
    if (auto *button = MainForm->findChild<QPushButton *>(command))
        button->click();
    else if (auto *entry = MainForm->findChild<QAction *>(command))
        entry->trigger();
    else
        QTest::qFail(qPrintable("no command " + command), __FILE__, __LINE__);
}

int EquationListTest::InEditor(const std::function<void()> &trigger, const std::function<void()> &action)
{
    DialogScript script(AddEquationForm, [] { AddEquationForm->reject(); });
    script.Then([action] {
        action();
        // A save leaves the editor open, so most actions end here; Escape on the name field closes
        // it the way a user would.
        if (AddEquationForm->isVisible())
            QTest::keyClick(AddEquationForm->Edit1, Qt::Key_Escape);
    });
    trigger();
    return script.Shows();
}

void EquationListTest::Type(const QString &name, const QString &text)
{
    // The texts are set directly, not typed, so the memo's key filter does not apply and any text
    // can be stored.
    AddEquationForm->Edit1->setText(name);
    AddEquationForm->Memo1->setPlainText(text);
}

void EquationListTest::windowsTakeTheirPlacesInTheStartupOrder()
{
    // The program world has made every registered window.
    QCOMPARE(ProgramWorld::RegisteredAmong({17, 18}), (QList<int>{17, 18}));
    QVERIFY(AddEquationForm && EqRequestVariableValForm);
    QCOMPARE(AddEquationForm->windowTitle(), QString("Add Equation"));
    QCOMPARE(EqRequestVariableValForm->windowTitle(), QString("Product Price Value"));
    // Both windows exist, hidden and modal, before anything shows them.
    QVERIFY(!AddEquationForm->isVisible() && !EqRequestVariableValForm->isVisible());
    QVERIFY(AddEquationForm->isModal() && EqRequestVariableValForm->isModal());
    QCOMPARE(AddEquationForm->Edit1->maxLength(), 128);
    // The editor's check box and those two buttons stay hidden.
    QVERIFY(AddEquationForm->CheckBox1->isHidden() && AddEquationForm->BitBtn18->isHidden()
            && AddEquationForm->BitBtn19->isHidden());
}

void EquationListTest::listIsFilledByNameWithRunningNumbers()
{
    // Added as Beta, alpha, Gamma but listed as alpha, Beta, Gamma: the order ignores case, though
    // 'B' comes before 'a' in plain code order.
    const int beta = Add("Beta", "2+3");
    const int alpha = Add("alpha", "1");
    Add("Gamma", "3");
    // The login's tab initialisation has filled the list before; this one fills it anew.
    mainFormTransactions->InitTransactions();
    QCOMPARE(Listed(), (Rows{{"1", "alpha"}, {"2", "Beta"}, {"3", "Gamma"}}));
    // Each item carries its row's id and table, so alpha, added second, has id 2 while being
    // listed first.
    const QZItemInfo first = QZListView::Info(MainForm->ListView7->topLevelItem(0));
    const QZItemInfo second = QZListView::Info(MainForm->ListView7->topLevelItem(1));
    QCOMPARE(first.valid, 1);
    QCOMPARE(first.id, alpha);
    QCOMPARE(first.tableName, QString("equations"));
    QCOMPARE(second.id, beta);
    // The list is the first thing the agent sees of the page after the login.
    world->LogInAs(1);
    QCOMPARE(Listed().size(), 3);
}

void EquationListTest::newEquationIsSavedAsTyped()
{
    QString shownName, shownText, shownToken;
    Rows listedWhileOpen;
    QCOMPARE(InEditor([] { MainForm->BitBtn36->click(); },
                      [&] {
                          shownName = AddEquationForm->Edit1->text();
                          shownText = AddEquationForm->Memo1->toPlainText();
                          shownToken = AddEquationForm->ComboBox1->currentText();
                          // Blanks around the name and the text are kept as typed, as the stored
                          // row shows.
                          Type("  Commission ", " 3*" + token + "/100 ");
                          AddEquationForm->BitBtn21->click();
                          // The save refills the list while the editor is still open.
                          listedWhileOpen = Listed();
                          // Still a new equation: another name adds another one.
                          Type("Double", "2*" + token);
                          // Return in the name field saves just as the button does; the editor
                          // stays open and equationId stays 0.
                          QTest::keyClick(AddEquationForm->Edit1, Qt::Key_Return);
                          QVERIFY(AddEquationForm->isVisible());
                          QCOMPARE(AddEquationForm->equationId, 0);
                      }),
             1);
    // The name field starts with the text Equation Name, and the combo shows the price token.
    QCOMPARE(shownName, QString("Equation Name"));
    QCOMPARE(shownText, QString());
    QCOMPARE(shownToken, token);
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(Stored(), (Rows{{"1", "0", "  Commission ", " 3*" + token + "/100 "}, {"2", "0", "Double", "2*" + token}}));
    QCOMPARE(listedWhileOpen, (Rows{{"1", "  Commission "}}));
    QCOMPARE(Listed(), (Rows{{"1", "  Commission "}, {"2", "Double"}}));
}

void EquationListTest::savingUnderAnExistingNameReplacesThatEquation()
{
    Add("Alpha", "1");
    // This row has cyclic 1 and id 2; the save below must reset the flag and keep the id.
    const int margin = Add("Margin", "old", 1);
    Add("Zeta", "2");
    mainFormTransactions->FillListView7();
    InEditor([] { MainForm->PMLV7Add->trigger(); },
             [] {
                 // MARGIN differs from Margin only in case, so it lands on that row rather than
                 // adding one.
                 Type("MARGIN", "5*" + token);
                 AddEquationForm->BitBtn21->click();
             });
    QCOMPARE(Messages(), QStringList());
    // The name as stored stays; the text and the flag are the editor's.
    QCOMPARE(Stored(), (Rows{{"1", "0", "Alpha", "1"}, {QString::number(margin), "0", "Margin", "5*" + token},
                             {"3", "0", "Zeta", "2"}}));
    QCOMPARE(Listed(), (Rows{{"1", "Alpha"}, {"2", "Margin"}, {"3", "Zeta"}}));
}

void EquationListTest::editingLoadsTrimmedTextsAndUpdatesInPlace()
{
    Add("Other", "7");
    // Blanks and line breaks around both texts, and cyclic 1, test what the editor loads.
    const int fee = Add("  Fee  ", "\n 1+2 \t", 1);
    mainFormTransactions->FillListView7();
    Select({"  Fee  "});
    QString shownName, shownText;
    bool cyclicShown = true;
    QCOMPARE(InEditor([] { MainForm->BitBtn35->click(); },
                      [&] {
                          // Edit fills equationId from the selected item before the window shows.
                          QCOMPARE(AddEquationForm->equationId, fee);
                          shownName = AddEquationForm->Edit1->text();
                          shownText = AddEquationForm->Memo1->toPlainText();
                          cyclicShown = AddEquationForm->CheckBox1->isChecked();
                          Type("Fee ", " 10/4");
                          AddEquationForm->BitBtn21->click();
                          // Still the same equation: a second save writes the same row.
                          Type("Fee", "10/5");
                          AddEquationForm->BitBtn21->click();
                          QVERIFY(AddEquationForm->isVisible());
                      }),
             1);
    QCOMPARE(shownName, QString("Fee"));
    QCOMPARE(shownText, QString("1+2"));
    // The hidden check box shows unchecked even for a cyclic row, and saving writes 0.
    QVERIFY(!cyclicShown);
    QCOMPARE(Messages(), QStringList());
    QCOMPARE(Stored(), (Rows{{"1", "0", "Other", "7"}, {QString::number(fee), "0", "Fee", "10/5"}}));
    QCOMPARE(Listed(), (Rows{{"1", "Fee"}, {"2", "Other"}}));
    // Closing the editor returns it to the new-equation state.
    QCOMPARE(AddEquationForm->equationId, 0);
}

void EquationListTest::renamingOntoAnotherNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");   // empty: the rename is saved
    QTest::newRow("another's name") << "Rent" << "An equation named \"Rent\" already exists.";
    // The duplicate check ignores case and a trailing blank, but the message quotes the name as
    // typed.
    QTest::newRow("another's name in other letters") << "rENT"
                                                     << "An equation named \"rENT\" already exists.";
    QTest::newRow("another's name with a trailing blank") << "Rent "
                                                          << "An equation named \"Rent \" already exists.";
    // A change of case on the row's own name is no clash, and the row is saved as SALE.
    QTest::newRow("its own name in other letters") << "SALE" << "";
    QTest::newRow("a free name") << "Lease" << "";
}

void EquationListTest::renamingOntoAnotherNameIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const int sale = Add("Sale", "1");
    const int rent = Add("Rent", "2");
    mainFormTransactions->FillListView7();
    Select({"Sale"});
    InEditor([] { MainForm->PMLV7Edit->trigger(); },
             [&] {
                 Type(name, "3");
                 AddEquationForm->BitBtn21->click();
                 // The editor stays open whether the save is refused or made.
                 QVERIFY(AddEquationForm->isVisible());
             });
    if (message.isEmpty()) {
        QCOMPARE(Messages(), QStringList());
        QCOMPARE(Stored(), (Rows{{QString::number(sale), "0", name, "3"}, {QString::number(rent), "0", "Rent", "2"}}));
    } else {
        QCOMPARE(Messages(), QStringList{message});
        // Refusals carry the application title as their caption.
        QCOMPARE(prompt->requests.first().caption, Prompt::ApplicationTitle());
        QCOMPARE(Stored(), (Rows{{QString::number(sale), "0", "Sale", "1"}, {QString::number(rent), "0", "Rent", "2"}}));
    }
}

void EquationListTest::missingNameOrTextIsSaid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A name of only blanks counts as none; with both missing, only the name is asked for.
    QTest::newRow("no name") << " \t" << "1" << "Please write a name for the equation";
    QTest::newRow("no text") << "Name" << " \n " << "Please the equation content.";
    QTest::newRow("neither") << "" << "" << "Please write a name for the equation";
}

void EquationListTest::missingNameOrTextIsSaid()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const int kept = Add("Kept", "1");
    mainFormTransactions->FillListView7();
    // A new equation, then the stored one.
    InEditor([] { MainForm->MMAddCustomEquation->trigger(); },
             [&] {
                 Type(name, text);
                 AddEquationForm->BitBtn21->click();
             });
    Select({"Kept"});
    // With one row selected, this opens that row for editing.
    InEditor([] { mainFormTransactions->ShowAddEquationForm(); },
             [&] {
                 Type(name, text);
                 AddEquationForm->BitBtn21->click();
             });
    // Each session gives the same single message, and neither writes a row.
    QCOMPARE(Messages(), QStringList({message, message}));
    QCOMPARE(Stored(), (Rows{{QString::number(kept), "0", "Kept", "1"}}));
}

void EquationListTest::selectionMessages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message");
    // Compute and Edit need exactly one selected row; Delete needs at least one.
    QTest::newRow("compute, none") << "BitBtn33" << QStringList() << selectOne;
    QTest::newRow("compute, two") << "PMLV7Compute" << QStringList{"A", "B"} << selectOne;
    QTest::newRow("edit, none") << "PMLV7Edit" << QStringList() << selectOne;
    QTest::newRow("edit, two") << "BitBtn35" << QStringList{"A", "B"} << selectOne;
    QTest::newRow("delete, none") << "BitBtn34" << QStringList() << selectSome;
    QTest::newRow("delete by the menu, none") << "PMLV7Delete" << QStringList() << selectSome;
}

void EquationListTest::selectionMessages()
{
    QFETCH(QString, command);
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    Add("A", "1");
    Add("B", "2");
    mainFormTransactions->FillListView7();
    Select(selected);
    // Another agent's equation, which only a refresh of the list shows.
    Add("C", "3");
    // Both windows are watched so that any showing is counted.
    DialogScript editor(AddEquationForm, [] { AddEquationForm->reject(); });
    DialogScript price(EqRequestVariableValForm, [] { EqRequestVariableValForm->reject(); });
    Press(command);
    QCOMPARE(Messages(), QStringList{message});
    // A refused selection must open neither the editor nor the price window.
    QCOMPARE(editor.Shows() + price.Shows(), 0);
    QCOMPARE(Stored().size(), 3);
    // "Delete" refreshes the list even so.
    QCOMPARE(Listed().size(), message == selectSome ? 3 : 2);
}

void EquationListTest::deletingSelectedRowsAsksNothingAndRenumbers_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("button") << "BitBtn34";
    QTest::newRow("popup entry") << "PMLV7Delete";
}

void EquationListTest::deletingSelectedRowsAsksNothingAndRenumbers()
{
    QFETCH(QString, command);
    // The rows get ids 1 to 5 in the order A to E, so deleting A, C and E leaves ids 2 and 4.
    for (const char *name : {"A", "B", "C", "D", "E"})
        Add(name, "1");
    mainFormTransactions->FillListView7();
    Select({"A", "C", "E"});
    Press(command);
    // No confirmation is asked before deleting.
    QCOMPARE(prompt->requests.size(), 0);
    QCOMPARE(Stored(), (Rows{{"2", "0", "B", "1"}, {"4", "0", "D", "1"}}));
    // The survivors are renumbered 1 and 2.
    QCOMPARE(Listed(), (Rows{{"1", "B"}, {"2", "D"}}));
}

void EquationListTest::equationDeletedBeforeCompute()
{
    const int gone = Add("Gone", "2+3");
    Add("Kept", "1");
    mainFormTransactions->FillListView7();
    Select({"Gone"});
    // The row is deleted on the fixture's connection, so the list still shows Gone when Compute is
    // pressed.
    world->database.Exec(QString("DELETE FROM equations WHERE id=%1").arg(gone));
    MainForm->BitBtn33->click();
    QCOMPARE(Messages(), QStringList{"The equatrion is no more available."});
    // The message is followed by a refill, which drops Gone and numbers Kept 1.
    QCOMPARE(Listed(), (Rows{{"1", "Kept"}}));
}

void EquationListTest::equationDeletedBeforeEdit()
{
    const int gone = Add("Gone", "2+3");
    Add("Kept", "1");
    mainFormTransactions->FillListView7();
    Select({"Gone"});
    world->database.Exec(QString("DELETE FROM equations WHERE id=%1").arg(gone));
    Rows listedAtTheMessage;
    bool closedItself = false;
    DialogScript script(AddEquationForm, [] { AddEquationForm->reject(); });
    script.Then([&] {
        // Taken when the editor shows, which is after the message, and the list is already without
        // Gone.
        listedAtTheMessage = Listed();
        // Looked at once the editor has had its turn; closed here only when it stayed open.
        QTimer::singleShot(0, [&closedItself] {
            closedItself = !AddEquationForm->isVisible();
            if (!closedItself)
                AddEquationForm->reject();
        });
    });
    MainForm->BitBtn35->click();
    // Waits while the event loop runs the single shot above.
    QTRY_VERIFY(closedItself);
    // The editor still shows once for the vanished row, then closes itself.
    QCOMPARE(script.Shows(), 1);
    QCOMPARE(Messages(), QStringList{"The equation is not anymore available."});
    QCOMPARE(listedAtTheMessage, (Rows{{"1", "Kept"}}));
    QCOMPARE(AddEquationForm->equationId, 0);
}

void EquationListTest::computeShowsTheStoredText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("error");
    QTest::newRow("sum") << "2+3" << "2+3 = 5" << false;
    QTest::newRow("division") << "10/4" << "10/4 = 2.5" << false;
    // The message quotes the stored text untrimmed before " = ", hence two blanks before the sign.
    QTest::newRow("blanks kept in the message") << " 1 + 2 " << " 1 + 2  = 3" << false;
    QTest::newRow("division by zero") << "1/0" << "ERROR 114: The result cannot be computed (division by zero)." << true;
    QTest::newRow("doubled minus") << "5--3" << "ERROR 103: There are 2 or more MINUS signs one after each other."
                                   << true;
    // Text that is not arithmetic is refused with code 112.
    QTest::newRow("no arithmetic") << "SLEEP(1)" << "ERROR 112: You have an error in your equation syntax." << true;
}

void EquationListTest::computeShowsTheStoredText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, error);
    Add("Equation", text);
    mainFormTransactions->FillListView7();
    Select({"Equation"});
    MainForm->PMLV7Compute->trigger();
    QCOMPARE(Messages(), QStringList{message});
    const Prompt::Request &shown = prompt->requests.first();
    // Errors carry the caption ERROR and an error icon; results carry the application title and no
    // icon.
    QCOMPARE(shown.caption, error ? QString("ERROR") : Prompt::ApplicationTitle());
    QCOMPARE(shown.icon, error ? Prompt::Icon::Error : Prompt::Icon::None);
}

void EquationListTest::computeWithTheTokenAsksForThePrice()
{
    // Stored with blanks and a line break; the price window is handed the trimmed text.
    Add("Priced", "  2*" + token + "\n");
    mainFormTransactions->FillListView7();
    Select({"Priced"});
    QString asked;
    DialogScript price(EqRequestVariableValForm, [] { EqRequestVariableValForm->reject(); });
    price.Then([&asked] {
        asked = EqRequestVariableValForm->equationText;
        EqRequestVariableValForm->BitBtn1->click();
    });
    MainForm->BitBtn33->click();
    QCOMPARE(price.Shows(), 1);
    QCOMPARE(asked, "2*" + token);
    // The price window clears its text once it is closed.
    QCOMPARE(EqRequestVariableValForm->equationText, QString());
    QCOMPARE(Messages(), QStringList());
}

void EquationListTest::keyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selectLast");  // the "2" of "12" selected before the key
    QTest::addColumn<QString>("result");   // the memo held "12" with the caret at its end
    QTest::addColumn<QString>("clipboard"); // it held "9"
    const int none = Qt::NoModifier;
    const int control = Qt::ControlModifier;
    // Digits and the seven signs below are appended after 12, and the clipboard keeps 9.
    for (int digit = 0; digit <= 9; ++digit)
        QTest::addRow("digit %d", digit) << int(Qt::Key_0) + digit << none << false << "12" + QString::number(digit)
                                         << "9";
    const QList<std::pair<Qt::Key, QString>> passing{{Qt::Key_Period, "."}, {Qt::Key_ParenLeft, "("},
                                                    {Qt::Key_ParenRight, ")"}, {Qt::Key_Plus, "+"},
                                                    {Qt::Key_Minus, "-"}, {Qt::Key_Asterisk, "*"},
                                                    {Qt::Key_Slash, "/"}};
    for (const auto &[key, text] : passing)
        QTest::newRow(qPrintable("sign " + text)) << int(key) << none << false << "12" + text << "9";
    // Letters, e included, the blank and these other signs are swallowed, leaving 12.
    const QList<std::pair<Qt::Key, QString>> refused{{Qt::Key_A, "a"}, {Qt::Key_E, "e"}, {Qt::Key_Space, "blank"},
                                                   {Qt::Key_Comma, ","}, {Qt::Key_Semicolon, ";"},
                                                   {Qt::Key_Equal, "="}, {Qt::Key_Percent, "%"},
                                                   {Qt::Key_Dollar, "$"}, {Qt::Key_BraceLeft, "{"}};
    for (const auto &[key, text] : refused)
        QTest::newRow(qPrintable("refused " + text)) << int(key) << none << false << "12" << "9";
    QTest::newRow("capital letter") << int(Qt::Key_X) << int(Qt::ShiftModifier) << false << "12" << "9";
    QTest::newRow("Enter adds no line") << int(Qt::Key_Return) << none << false << "12" << "9";
    QTest::newRow("keypad Enter adds no line") << int(Qt::Key_Enter) << none << false << "12" << "9";
    // Backspace removes the 2 before the caret, and Delete removes the selected 2.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << false << "1" << "9";
    QTest::newRow("Delete types nothing and passes") << int(Qt::Key_Delete) << none << true << "1" << "9";
    // With the 2 selected, Ctrl+C copies it to the clipboard, while Ctrl+X, Ctrl+V and Ctrl+Z
    // change nothing.
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << control << true << "12" << "2";
    QTest::newRow("Ctrl+X cuts nothing") << int(Qt::Key_X) << control << true << "12" << "9";
    QTest::newRow("Ctrl+V pastes nothing") << int(Qt::Key_V) << control << false << "12" << "9";
    QTest::newRow("Ctrl+Z undoes nothing") << int(Qt::Key_Z) << control << false << "12" << "9";
}

void EquationListTest::keyFilter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selectLast);
    QFETCH(QString, result);
    QFETCH(QString, clipboard);
    QPlainTextEdit *memo = AddEquationForm->Memo1;
    memo->setPlainText("1");
    memo->moveCursor(QTextCursor::End);
    // The 2 is typed rather than set, so the filter has already let it through before the key
    // under test.
    QTest::keyClick(memo, Qt::Key_2);
    if (selectLast)
        memo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    QApplication::clipboard()->setText("9");
    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(memo->toPlainText(), result);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    memo->clear();
}

void EquationListTest::keypadInsertsAtTheCaret()
{
    QPlainTextEdit *memo = AddEquationForm->Memo1;
    // Fills the token combo, which BitBtn0 inserts from; the combo is emptied again at the end.
    AddEquationForm->FillComboBox1();
    memo->setPlainText("1+2");
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    // "*" in place of the selected "+", then the token at the caret.
    AddEquationForm->Keypad.at(15)->click();
    // The text is now 1*${PRODUCT_PRICE}2, with the caret before the 2.
    AddEquationForm->BitBtn0->click();
    QString pressed;
    for (QPushButton *button : std::as_const(AddEquationForm->Keypad)) {
        pressed += button->objectName() + "=" + button->text() + " ";
        button->click();
    }
    // Each keypad button inserts its text at the caret, so all seventeen land before the final 2.
    QCOMPARE(memo->toPlainText(), "1*" + token + "1234567890.()+-*/2");
    QCOMPARE(pressed, QString("BitBtn1=1 BitBtn2=2 BitBtn3=3 BitBtn4=4 BitBtn5=5 BitBtn6=6 BitBtn7=7 BitBtn8=8 "
                              "BitBtn9=9 BitBtn10=0 BitBtn11=. BitBtn12=( BitBtn13=) BitBtn14=+ BitBtn15=- "
                              "BitBtn16=* BitBtn17=/ "));
    memo->clear();
    AddEquationForm->ComboBox1->clear();
}

void EquationListTest::popupMenuEditsTheMemo()
{
    QPlainTextEdit *memo = AddEquationForm->Memo1;
    memo->setPlainText("12+3");
    QApplication::clipboard()->setText("9");
    AddEquationForm->PM1SelectAll->trigger();
    AddEquationForm->PM1Copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("12+3"));
    // Delete after Select All empties the memo, and Undo brings the text back.
    AddEquationForm->PM1Delete->trigger();
    QCOMPARE(memo->toPlainText(), QString());
    AddEquationForm->PM1Undo->trigger();
    QCOMPARE(memo->toPlainText(), QString("12+3"));
    memo->moveCursor(QTextCursor::End);
    memo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    // Only the selected last character is cut.
    AddEquationForm->PM1Cut->trigger();
    QCOMPARE(memo->toPlainText(), QString("12+"));
    QCOMPARE(QApplication::clipboard()->text(), QString("3"));
    const QStringList entries{"Select All", "Undo", "Cut", "Copy", "Paste", "", "Delete"};
    QStringList shown;
    for (const QAction *entry : AddEquationForm->PopupMenu1->actions())
        shown << entry->text();
    QCOMPARE(shown, entries);
    memo->clear();
}

void EquationListTest::pastedLetterEndsInASyntaxError()
{
    QApplication::clipboard()->setText("x");
    InEditor([] { MainForm->BitBtn36->click(); },
             [] {
                 AddEquationForm->Memo1->setPlainText("2*");
                 AddEquationForm->Memo1->moveCursor(QTextCursor::End);
                 // Pasting through the menu bypasses the key filter, so a letter reaches the memo.
                 AddEquationForm->Paste1->trigger();
                 QCOMPARE(AddEquationForm->Memo1->toPlainText(), QString("2*x"));
                 // Test computes the memo without saving it, and the letter ends in error 112.
                 AddEquationForm->BitBtn20->click();
             });
    QCOMPARE(Messages(), QStringList{"ERROR 112: You have an error in your equation syntax."});
    QCOMPARE(prompt->requests.first().caption, QString("ERROR"));
    QCOMPARE(prompt->requests.first().icon, Prompt::Icon::Error);
    // "Test" saves nothing.
    QCOMPARE(Stored(), Rows());
}

void EquationListTest::everyShowingAfterAnEditIsANewEquation_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Add button") << "BitBtn36";
    QTest::newRow("popup Add") << "PMLV7Add";
    QTest::newRow("main menu") << "MMAddCustomEquation";
}

void EquationListTest::everyShowingAfterAnEditIsANewEquation()
{
    QFETCH(QString, command);
    Add("Stored", "4*4");
    mainFormTransactions->FillListView7();
    Select({"Stored"});
    // An edit session comes first, so the fields and equationId hold a stored equation before Add
    // is used.
    InEditor([] { MainForm->BitBtn35->click(); }, [] { QCOMPARE(AddEquationForm->Edit1->text(), QString("Stored")); });
    QString name, text;
    InEditor(
        [&command] { Press(command); },
        [&] {
            name = AddEquationForm->Edit1->text();
            text = AddEquationForm->Memo1->toPlainText();
            QCOMPARE(AddEquationForm->equationId, 0);
            // "Test" of a new equation computes the memo as typed.
            AddEquationForm->Memo1->setPlainText("6/4 ");
            // Test computes the memo as typed, so the message shows 6/4, its trailing blank, then
            // " = 1.5".
            AddEquationForm->BitBtn20->click();
        });
    QCOMPARE(name, QString("Equation Name"));
    QCOMPARE(text, QString());
    QCOMPARE(Messages(), QStringList{"6/4  = 1.5"});
    // Only the row added above exists, so Test saved nothing.
    QCOMPARE(Stored().size(), 1);
}

// QTEST_MAIN creates the QApplication that the windows and the clipboard need.
QTEST_MAIN(EquationListTest)
#include "EquationListTest.moc"
