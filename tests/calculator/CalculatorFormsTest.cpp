/*
 * Tests the twelve calculator windows of the main program through their widgets. Each test fills
 * the edits and combos with Fill, presses buttons or menu entries, and reads back one of four
 * things: the result label, the rows a table window hands to the report layer (TableOf), the
 * payment list of the two cash-flow windows (ListOf), or the text of a printed PDF file (Printed).
 * Before each test, init builds a fresh ProgramWorld, copies the shipped report project, pins an
 * English (United States) locale, installs a ScriptedPrompt whose Texts and requests tell what the
 * user was told, and makes the help window; cleanup undoes these in reverse order. Every
 * data-driven test pairs a _data function that adds named rows with a body that fetches them by
 * column name.
 */
#include "calculator/QZCashFlowFormsUnit.h"
#include "calculator/QZDepreciationFormsUnit.h"
#include "calculator/QZInvestmentFormsUnit.h"
#include "calculator/QZLoanFormsUnit.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/ado/AdoConnection.h"
#include "platform/report/ReportEngine.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

using Rows = QList<QStringList>;

namespace
{
// The message a calculator gives for an argument it cannot compute with; shared by the
// invalid-argument rows and the failed-table rows.
const QString wrongArgument = "One of your arguments is wrong.";
// The message for a result past the range of double; the rows that use it start from values such
// as 1e308.
const QString tooLarge = "The values are too large to be computed.\nPlease use smaller values.";
}

// The twelve calculator windows as the start-up creates them, on the main program's world, with
// a pinned English locale unless a test names another. Tables are read as the rows handed to
// the report layer, and printed into PDF files read back as text.
class CalculatorFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every test function and before every data row, so each row starts
    // from new windows, the default locale and an empty prompt record.
    void init();
    void cleanup();

    void windowsTakeTheirPlacesInTheStartupOrder();
    void buttonsAndMenuEntriesShowTheirWindows_data();
    void buttonsAndMenuEntriesShowTheirWindows();
    void hiddenInterestRateEntriesStillShowTheirWindow();
    void checkForm_data();
    void checkForm();
    void commaLocaleReadsAndPrintsItsOwnSeparator();
    void resets_data();
    void resets();
    void rateUnitsGiveTheSameRatePerPeriod_data();
    void rateUnitsGiveTheSameRatePerPeriod();
    void tables_data();
    void tables();
    void labels_data();
    void labels();
    void invalidArgumentsResetTheLabelAndSaySo_data();
    void invalidArgumentsResetTheLabelAndSaySo();
    void tablesPrintThroughTheirReports_data();
    void tablesPrintThroughTheirReports();
    void failedTablesPrintNothing_data();
    void failedTablesPrintNothing();
    void unknownReportPrintsNothingAndSaysNothing();
    void apostropheGroupingKeepsTheRows();
    void helpShowsTheLastTextAndEmptiesOnClose();
    void helpHeads_data();
    void helpHeads();
    void presentValueRows_data();
    void presentValueRows();
    void paymentListRefusesARow_data();
    void paymentListRefusesARow();
    void addAppendsTheTrimmedPaymentEveryTime();
    void deleteRemovesTheSelectedRowsAndRenumbers_data();
    void deleteRemovesTheSelectedRowsAndRenumbers();
    void modifyChangesOnlyOneSelectedRow();
    void selectedRowFillsTheFields();
    void enterAddsARowInTheInternalRateWindowOnly_data();
    void enterAddsARowInTheInternalRateWindowOnly();
    void cashFlowResults_data();
    void cashFlowResults();
    void cashFlowWindowsAreSizeable();

private:
    static TCalculatorForm *Window(const QString &name);
    static void Fill(TCalculatorForm *form, const QStringList &texts, int rateUnit = 0, int paymentTime = 0);
    static Rows TableOf(const QString &name);
    static TCashFlowForm *CashFlow(const QString &name);
    // The payment list's rows as the user reads them: Id, month, payment.
    static Rows ListOf(TCashFlowForm *form);
    // Adds one row per payment through the month combo, the payment edit and "Add"; the
    // months run from January unless given.
    static void AddPayments(TCashFlowForm *form, const QStringList &payments, const QString &month = QString());
    // Presses "Test" with the reports going into a PDF file; its text, or empty when none was made.
    QString Printed(TCalculatorForm *form);

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ScriptedPrompt> prompt;
    int runs = 0;
};

void CalculatorFormsTest::init()
{
    // Pinned so that expected texts such as "1,000.00" hold on any machine; tests that set another
    // locale rely on cleanup to set this one back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    world = std::make_unique<ProgramWorld>();
    // The report project the Test button prints through; unknownReportPrintsNothingAndSaysNothing
    // writes over this copy.
    world->environment.CopyShippedFile("ReportsTransactions.rav");
    prompt = std::make_unique<ScriptedPrompt>();
    // The help buttons show this global window, so it must exist before any test presses one.
    HintHelpForm = new THintHelpForm;
}

void CalculatorFormsTest::cleanup()
{
    // The help window is deleted and nulled, and the prompt and world are then freed in reverse of
    // init; the locale is reset last, so a test that changed it leaves nothing behind for the
    // next.
    delete HintHelpForm;
    HintHelpForm = nullptr;
    prompt.reset();
    world.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Looks among the top-level widgets for one with that object name that is also a TCalculatorForm;
// when none matches, qFatal ends the whole run, because no check can go on without the window.
TCalculatorForm *CalculatorFormsTest::Window(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            if (auto *form = qobject_cast<TCalculatorForm *>(widget))
                return form;
    qFatal("no calculator window %s", qPrintable(name));
}

void CalculatorFormsTest::Fill(TCalculatorForm *form, const QStringList &texts, int rateUnit, int paymentTime)
{
    // Edits beyond the given texts get empty text, because QStringList::value returns an empty
    // string past the end; Fill(form, {}) therefore clears every edit.
    for (int edit = 0; edit < form->Edits.size(); ++edit)
        form->Edits[edit]->setText(texts.value(edit));
    // A window without a rate-unit or payment-time combo has a null pointer here, and that index
    // is skipped.
    if (form->ComboBox1)
        form->ComboBox1->setCurrentIndex(rateUnit);
    if (form->ComboBox2)
        form->ComboBox2->setCurrentIndex(paymentTime);
}

Rows CalculatorFormsTest::TableOf(const QString &name)
{
    // Table() gives the records the window hands to the report layer; each value becomes text
    // through QVariant::toString, so the rows read as the window formatted them, for example
    // "1,000.00" under the pinned locale.
    const ReportRows table = qobject_cast<TCalculatorTableForm *>(Window(name))->Table();
    Rows rows;
    for (const QVariantList &record : table.records) {
        QStringList row;
        for (const QVariant &value : record)
            row << value.toString();
        rows << row;
    }
    return rows;
}

TCashFlowForm *CalculatorFormsTest::CashFlow(const QString &name)
{
    // A name of a window without a payment list stops the run here instead of failing later on a
    // null pointer.
    auto *form = qobject_cast<TCashFlowForm *>(Window(name));
    if (!form)
        qFatal("%s has no payment list", qPrintable(name));
    return form;
}

Rows CalculatorFormsTest::ListOf(TCashFlowForm *form)
{
    Rows rows;
    // Columns 0 to 2 of each top-level item: the row number, the month and the payment.
    for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = form->ListView1->topLevelItem(i);
        rows << QStringList{row->text(0), row->text(1), row->text(2)};
    }
    return rows;
}

void CalculatorFormsTest::AddPayments(TCashFlowForm *form, const QStringList &payments, const QString &month)
{
    // With no month given, payment i takes combo item i % 12, so twelve payments run January to
    // December and a thirteenth would land in January again; with a month, every row takes that
    // text.
    for (int i = 0; i < payments.size(); ++i) {
        if (month.isEmpty())
            form->ComboBox1->setCurrentIndex(i % 12);
        else
            form->ComboBox1->setCurrentText(month);
        // In these windows Edits[2] is the payment edit and BitBtn4 the Add button.
        form->Edits[2]->setText(payments[i]);
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    }
}

QString CalculatorFormsTest::Printed(TCalculatorForm *form)
{
    // A new name on every call (table1.pdf, table2.pdf and so on), so a file from an earlier press
    // is never read as this one.
    const QString path = world->environment.Root() + "table" + QString::number(++runs) + ".pdf";
    // Sends the transaction reports into this PDF path, where the text is read back below.
    MainForm->RvSystemTransactions->SetPdfInto(path);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    // No file means nothing was printed; failedTablesPrintNothing and
    // unknownReportPrintsNothingAndSaysNothing expect the empty string this gives.
    return QFile::exists(path) ? PdfText(path) : QString();
}

void CalculatorFormsTest::windowsTakeTheirPlacesInTheStartupOrder()
{
    // The program world has made every registered window; the calculators' stand at 19 to 30.
    const QList<int> calculators{19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    // Passes only when RegisteredAmong hands back the whole list unchanged, so none of the twelve
    // positions may be missing.
    QCOMPARE(ProgramWorld::RegisteredAmong(calculators), calculators);
    const QList<std::pair<QWidget *, QString>> windows{
        {DoubleDecliningBalanceForm, "Double Declining Balance"},
        {StraightLineDepreciationForm, "Straight Line Depreciation"},
        {SumOfTheYearDigitsDepreciationForm, "Sum of the Year Or Month Digits Depreciation"},
        {TheFutureValueOfAnInvestmentForm, "The Future Value of an Investment"},
        {TheNumberOfPeriodsOfAnInvestmentForm, "The Number of Periods of an Investment"},
        {MakingAnInvestmentOrPayingALoanForm, "Making an Investment or Paying a Loan"},
        {TheAmountPaidAsPrincipalForm, "The Amount Paid as Principal"},
        {ThePresentValueOfAnInvestmentForm, "The Present Value of an Investment"},
        {TheAmountPaidAsInterestForm, "The Amount Paid as Interest"},
        {TheInterestRateForm, "The Interest Rate"},
        {TheInternalRateOfReturnForm, "The Internal Rate of Return"},
        {TheNetPresentValueForm, "The Net Present Value"}};
    // Every calculator must exist, carry its caption and start hidden: start-up creates the
    // windows but shows none of them.
    for (const auto &[window, caption] : windows) {
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
    }
}

void CalculatorFormsTest::buttonsAndMenuEntriesShowTheirWindows_data()
{
    // BitBtn49 and the interest-rate menu entry are absent from these rows because they are
    // hidden; hiddenInterestRateEntriesStillShowTheirWindow covers them.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("declining balance") << "BitBtn40" << "MMDoubleDecliningBalance" << "DoubleDecliningBalanceForm";
    QTest::newRow("straight line") << "BitBtn41" << "MMStraightLineDepreciation" << "StraightLineDepreciationForm";
    QTest::newRow("years' digits") << "BitBtn42" << "MMSumOfTheYearOrMonthDigitsDepreciation"
                                   << "SumOfTheYearDigitsDepreciationForm";
    QTest::newRow("future value") << "BitBtn43" << "MMTheFutureValueOfAnInvestment"
                                  << "TheFutureValueOfAnInvestmentForm";
    QTest::newRow("periods") << "BitBtn44" << "MMTheNumberOfPeriodsOfAnInvestment"
                             << "TheNumberOfPeriodsOfAnInvestmentForm";
    QTest::newRow("payment") << "BitBtn45" << "MMMakingAnInvestmentOrPayingALoan"
                             << "MakingAnInvestmentOrPayingALoanForm";
    QTest::newRow("principal") << "BitBtn46" << "MMTheAmountPaidAsPrincipal" << "TheAmountPaidAsPrincipalForm";
    QTest::newRow("present value") << "BitBtn47" << "MMThePresentValueOfAnInvestment"
                                   << "ThePresentValueOfAnInvestmentForm";
    QTest::newRow("interest") << "BitBtn48" << "MMTheAmountPaidAsInterest" << "TheAmountPaidAsInterestForm";
    QTest::newRow("internal rate of return") << "BitBtn50" << "MMTheInternalRateOfReturn"
                                             << "TheInternalRateOfReturnForm";
    QTest::newRow("net present value") << "BitBtn51" << "MMTheNetPresentValue" << "TheNetPresentValueForm";
}

void CalculatorFormsTest::buttonsAndMenuEntriesShowTheirWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QStringList shown;
    // Queues a zero-time timer, which fires inside the modal window's own event loop once the
    // click or trigger has opened it. The timer records the active modal window's name, or "none"
    // if nothing modal opened, and closes it with Escape so that the call returns.
    const auto closeTheModal = [&shown] {
        QTimer::singleShot(0, [&shown] {
            QWidget *modal = QApplication::activeModalWidget();
            shown << (modal ? modal->objectName() : QString("none"));
            if (modal)
                QTest::keyClick(modal, Qt::Key_Escape);
        });
    };
    // Both are for the logged-in user only.
    mainConfig->currentUserId = 1;
    MainForm->ApplyLoginState();
    // Each timer is set just before the call that opens a window, so the first records the
    // button's window and the second the menu entry's.
    closeTheModal();
    MainForm->findChild<QPushButton *>(button)->click();
    closeTheModal();
    MainForm->findChild<QAction *>(entry)->trigger();
    // Both ways must open the same expected window, and the Escape must have hidden it again.
    QCOMPARE(shown, QStringList({window, window}));
    QVERIFY(!Window(window)->isVisible());
}

void CalculatorFormsTest::hiddenInterestRateEntriesStillShowTheirWindow()
{
    mainConfig->currentUserId = 1;
    MainForm->ApplyLoginState();
    // After login the interest-rate button and menu entry stay out of sight, unlike the other
    // calculators'.
    QVERIFY(MainForm->BitBtn49->isHidden());
    QVERIFY(!MainForm->MMTheInterestRate->isVisible());
    QString shown;
    // The same zero-time timer as in buttonsAndMenuEntriesShowTheirWindows: it runs in the modal
    // loop, records the window and closes it.
    QTimer::singleShot(0, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        shown = modal ? modal->objectName() : QString("none");
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Only code reaches the window: the hidden button still has its handler.
    MainForm->BitBtn49->click();
    QCOMPARE(shown, QString("TheInterestRateForm"));
}

void CalculatorFormsTest::checkForm_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("selected");   // the edit left selected, 0 none

    // An empty list fills every edit with empty text, so the message names the window's first
    // field.
    QTest::newRow("empty form names its first field")
        << "DoubleDecliningBalanceForm" << QStringList() << false
        << "Please insert a valid number in field \"Cost\"." << 0;
    // 3.5 in Life, the third edit, is refused because it is not an integer; the message names the
    // field's caption, not its position.
    QTest::newRow("3.5 in an integer field")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "3.5", "1"}) << false
        << "Please insert a valid \"INTEGER\" number in field \"Life\"." << 0;
    // Rate and the field after it are both bad, yet one message is expected, for Rate only: the
    // check stops at its first refusal.
    QTest::newRow("only the first of several bad fields")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "x", "y", ""}) << false
        << "Please insert a valid number in field \"Rate\"." << 0;
    QTest::newRow("the count of a payment table")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", ""}) << false
        << "Please insert a valid \"INTEGER\" number in field \"No. of Periods\"." << 0;
    // Under the pinned English locale a comma is not a decimal point, so "12,5" is refused.
    QTest::newRow("comma under a point locale")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"12,5", "1", "1", "1"}) << false
        << "Please insert a valid number in field \"Loan Amount\"." << 0;
    // A group separator is refused as well: "1,000" is not read as one thousand.
    QTest::newRow("grouped amount under a point locale")
        << "StraightLineDepreciationForm" << QStringList({"1000", "1,000", "5"}) << false
        << "Please insert a valid number in field \"Salvage\"." << 0;
    // Spaces and tabs around the numbers are accepted.
    QTest::newRow("blanks accepted") << "StraightLineDepreciationForm" << QStringList({" 1000 ", "\t100", " 5 "})
                                     << true << "" << 0;
    // Negative values pass the check; whether they make sense is left to the computation.
    QTest::newRow("negative integer and amounts pass")
        << "DoubleDecliningBalanceForm" << QStringList({"-1000", "-100", "-5", "-1"}) << true << "" << 0;
    // 100,000 rows is the limit. The fourth edit holds the row count here, so 100001 is refused
    // and that edit is left selected (selected 4).
    QTest::newRow("a table of 100,000 rows passes")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "1", "1", "100000"}) << true << "" << 0;
    QTest::newRow("a table of more rows is refused")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "1", "1", "100001"}) << false
        << "A table can hold at most 100,000 rows." << 4;
    // In this window the row count is Life, the third edit; 2147483647, the largest int, is
    // refused with the same message, and the third edit is selected.
    QTest::newRow("a years' digits table of more rows is refused")
        << "SumOfTheYearDigitsDepreciationForm" << QStringList({"1", "0", "2147483647"}) << false
        << "A table can hold at most 100,000 rows." << 3;
    QTest::newRow("a present-value table of more rows is refused")
        << "ThePresentValueOfAnInvestmentForm" << QStringList({"0", "100", "1", "100001"}) << false
        << "A table can hold at most 100,000 rows." << 4;
    // The first field of this window is the future value, not a cost or a loan amount.
    QTest::newRow("present value names its first field")
        << "ThePresentValueOfAnInvestmentForm" << QStringList() << false
        << "Please insert a valid number in field \"Future Value\"." << 0;
    // 1.5 periods is refused as not an integer, even though the three fields before it pass.
    QTest::newRow("present value, the count")
        << "ThePresentValueOfAnInvestmentForm" << QStringList({"0", "100", "1", "1.5"}) << false
        << "Please insert a valid \"INTEGER\" number in field \"No. of Periods\"." << 0;
    QTest::newRow("principal, the rate") << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", ""}) << false
                                         << "Please insert a valid number in field \"Interest Rate\"." << 0;
    QTest::newRow("interest, the period")
        << "TheAmountPaidAsInterestForm" << QStringList({"1000", "1", "0", "x", "12"}) << false
        << "Please insert a valid \"INTEGER\" number in field \"Period\"." << 0;
    // Period 13 of 12 is refused; the rows below show that a period equal to the count, or 0,
    // passes.
    QTest::newRow("principal, period 13 of 12")
        << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", "1", "0", "13", "12"}) << false
        << "The \"Period\" must be smaller than \"No. of Periods\"." << 0;
    QTest::newRow("interest, period 13 of 12")
        << "TheAmountPaidAsInterestForm" << QStringList({"1000", "1", "0", "13", "12"}) << false
        << "The \"Period\" must be smaller than \"No. of Periods\"." << 0;
    // With No. of Periods empty, its own integer check comes before the comparison with Period.
    QTest::newRow("a bad count is named before the comparison")
        << "TheAmountPaidAsInterestForm" << QStringList({"1000", "1", "0", "13", ""}) << false
        << "Please insert a valid \"INTEGER\" number in field \"No. of Periods\"." << 0;
    QTest::newRow("principal, period 12 of 12 passes")
        << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", "1", "0", "12", "12"}) << true << "" << 0;
    QTest::newRow("principal, period 0 passes")
        << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", "1", "0", "0", "12"}) << true << "" << 0;
    // Loan and future value pass, and the empty third field, Payment, is the one named.
    QTest::newRow("interest rate, its fields in order")
        << "TheInterestRateForm" << QStringList({"1000", "0", "", "12"}) << false
        << "Please insert a valid number in field \"Payment\"." << 0;
    QTest::newRow("interest rate, the count")
        << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "twelve"}) << false
        << "Please insert a valid \"INTEGER\" number in field \"No. of Periods\"." << 0;
    QTest::newRow("internal rate of return, the goal")
        << "TheInternalRateOfReturnForm" << QStringList() << false
        << "Please insert a valid number in field \"Investment Goal\"." << 0;
    // "10 %" with its percent sign is not a number.
    QTest::newRow("internal rate of return, the guess")
        << "TheInternalRateOfReturnForm" << QStringList({"1000", "10 %"}) << false
        << "Please insert a valid number in field \"Guess\"." << 0;
    // With both fields valid, the empty payment list is what gets refused.
    QTest::newRow("internal rate of return, an empty list")
        << "TheInternalRateOfReturnForm" << QStringList({"1000", "10"}) << false
        << "Please insert the \"Monthly Payments\"." << 0;
    QTest::newRow("net present value, the rate")
        << "TheNetPresentValueForm" << QStringList({"1000", ""}) << false
        << "Please insert a valid number in field \"Rate\"." << 0;
    QTest::newRow("net present value, an empty list")
        << "TheNetPresentValueForm" << QStringList({"1000", "1"}) << false
        << "Please insert the \"Monthly Payments\"." << 0;
}

void CalculatorFormsTest::checkForm()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(bool, passes);
    QFETCH(QString, message);
    QFETCH(int, selected);
    TCalculatorForm *form = Window(window);
    Fill(form, texts);
    // CheckForm reports whether every field passed and tells the user about the first one that did
    // not.
    QCOMPARE(form->CheckForm(), passes);
    // A failing check says exactly one thing and a passing one says nothing.
    QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(prompt->requests.first().caption, Prompt::ApplicationTitle());
    // selected counts from 1, so 4 means Edits[3]; the whole text of the refused edit must be
    // selected.
    if (selected > 0)
        QCOMPARE(form->Edits[selected - 1]->selectedText(), texts[selected - 1]);
}

void CalculatorFormsTest::commaLocaleReadsAndPrintsItsOwnSeparator()
{
    // German uses a comma as the decimal separator and a point for grouping.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCalculatorForm *form = Window("TheFutureValueOfAnInvestmentForm");
    // "12.5" is refused as Rate: under this locale the point is not a decimal separator.
    Fill(form, {"1000", "12.5", "0", "1"});
    QVERIFY(!form->CheckForm());
    QCOMPARE(prompt->Texts(), QStringList{"Please insert a valid number in field \"Rate\"."});
    // Rate unit 1 applies 12.5 % per period, so one period gives 1000 × 1.125 = 1125.
    Fill(form, {"1000", "12,5", "0", "1"}, 1);
    QVERIFY(form->CheckForm());
    // The table prints with the German separators, "1.000,00" for a thousand and "12,50" for the
    // rate.
    QCOMPARE(TableOf("TheFutureValueOfAnInvestmentForm"),
             Rows({{"1.000,00", "12,50", "0,00", "1", "1.125,00"}}));
}

void CalculatorFormsTest::resets_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("combos");
    QTest::addColumn<bool>("label");
    // For each window, which of edits, combos and result label each event is expected to reset.
    const struct
    {
        const char *window;
        bool create[3], show[3], close[3];  // edits, combos, label
    } windows[] = {
        {"DoubleDecliningBalanceForm", {true, false, false}, {false, false, false}, {true, false, false}},
        {"StraightLineDepreciationForm", {true, false, true}, {true, false, true}, {false, false, false}},
        {"SumOfTheYearDigitsDepreciationForm", {true, false, false}, {true, false, false}, {false, false, false}},
        {"TheFutureValueOfAnInvestmentForm", {true, true, false}, {false, true, false}, {true, true, false}},
        {"TheNumberOfPeriodsOfAnInvestmentForm", {true, true, false}, {true, true, true}, {true, true, false}},
        {"MakingAnInvestmentOrPayingALoanForm", {true, true, false}, {true, true, false}, {true, true, false}},
        {"ThePresentValueOfAnInvestmentForm", {true, true, false}, {true, true, false}, {true, true, false}},
        {"TheAmountPaidAsPrincipalForm", {true, true, false}, {true, true, true}, {true, true, false}},
        {"TheAmountPaidAsInterestForm", {true, true, false}, {true, true, true}, {true, true, false}},
        {"TheInterestRateForm", {true, true, false}, {true, true, true}, {true, true, false}},
        // The payment list is emptied with the edits.
        {"TheInternalRateOfReturnForm", {true, true, false}, {true, true, true}, {true, true, false}},
        {"TheNetPresentValueForm", {true, true, false}, {true, true, true}, {true, true, false}},
    };
    // Four rows per window; Escape expects the same resets as the close button.
    for (const auto &w : windows) {
        const auto row = [&](const char *event, const bool (&parts)[3]) {
            QTest::addRow("%s %s", w.window, event) << w.window << event << parts[0] << parts[1] << parts[2];
        };
        row("create", w.create);
        row("show", w.show);
        row("close", w.close);
        row("escape", w.close);
    }
}

void CalculatorFormsTest::resets()
{
    QFETCH(QString, window);
    QFETCH(QString, event);
    QFETCH(bool, edits);
    QFETCH(bool, combos);
    QFETCH(bool, label);
    TCalculatorForm *form = Window(window);
    // Close and Escape only act on a shown window, so it is shown first.
    if (event == "close" || event == "escape")
        form->show();
    // Five texts cover the largest window; Fill leaves out those beyond a window's edits.
    const QStringList typed{"7", "7", "7", "7", "7"};
    // Both combos are set to item 1, so a reset shows as item 0.
    Fill(form, typed, 1, 1);
    auto *cashFlow = qobject_cast<TCashFlowForm *>(form);
    if (cashFlow) {
        // One payment is added, so that a list emptied together with the edits can be seen.
        QTest::mouseClick(cashFlow->BitBtn4, Qt::LeftButton);
        QCOMPARE(cashFlow->ListView1->topLevelItemCount(), 1);
    }
    // A known text in the label; a reset shows as any other text.
    if (form->ResultLabel)
        form->ResultLabel->setText("earlier result");

    // FormCreate is called directly to run the creation reset again on a window that already
    // exists.
    if (event == "create")
        form->FormCreate();
    else if (event == "show")
        form->show();
    else if (event == "close")
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    else
        QTest::keyClick(form, Qt::Key_Escape);
    // After close or Escape the window must be hidden.
    if (event != "show")
        QVERIFY(!form->isVisible());

    // A reset edit is empty; one left alone still reads "7".
    for (QLineEdit *edit : std::as_const(form->Edits))
        QCOMPARE(edit->text(), edits ? QString() : QString("7"));
    for (QComboBox *combo : {form->ComboBox1, form->ComboBox2})
        if (combo)
            QCOMPARE(combo->currentIndex(), combos ? 0 : 1);
    // A reset label no longer reads "earlier result"; a window without a label must not expect a
    // reset.
    if (form->ResultLabel)
        QCOMPARE(form->ResultLabel->text() == "earlier result", !label);
    else
        QVERIFY(!label);
    if (cashFlow)
        QCOMPARE(cashFlow->ListView1->topLevelItemCount(), edits ? 0 : 1);
    // Hidden again, so that each row ends with the window as it began.
    form->hide();
}

void CalculatorFormsTest::rateUnitsGiveTheSameRatePerPeriod_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("unit");
    // 12 % Yearly and 1 % Monthly both come to 1 % per period.
    QTest::newRow("12 % Yearly") << "12" << 0;
    QTest::newRow("1 % Monthly") << "1" << 1;
}

void CalculatorFormsTest::rateUnitsGiveTheSameRatePerPeriod()
{
    QFETCH(QString, rate);
    QFETCH(int, unit);
    // Two periods, no payment, the payment at the end of the period.
    Fill(Window("TheFutureValueOfAnInvestmentForm"), {"1000", rate, "0", "2"}, unit);
    // The rate column shows the percentage as typed.
    const QString typed = rate + ".00";
    // 1000 × 1.01 = 1010.00, then 1010 × 1.01 = 1020.10; the rate column shows "12.00" or "1.00"
    // as typed.
    QCOMPARE(TableOf("TheFutureValueOfAnInvestmentForm"),
             Rows({{"1,000.00", typed, "0.00", "1", "1,010.00"}, {"1,000.00", typed, "0.00", "2", "1,020.10"}}));
}

void CalculatorFormsTest::tables_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("paymentTime");
    QTest::addColumn<Rows>("expected");   // a row of one text: only its last column is compared

    // Builds rows of one text each, so only the last column of each row is compared.
    const auto column = [](const QStringList &values) {
        Rows rows;
        for (const QString &value : values)
            rows << QStringList{value};
        return rows;
    };
    // A rate of 2/5 = 40 % on the remaining value: 1000 gives 400, 600 gives 240, 360 gives 144
    // and 216 gives 86.40, leaving 129.60; period 5 takes 29.60 to stop at the salvage of 100, and
    // periods 6 and 7, past the life, take 0.
    QTest::newRow("declining balance, periods beyond the life")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "5", "7"}) << 0
        << Rows({{"1,000.00", "100.00", "5", "1", "400.00"}, {"1,000.00", "100.00", "5", "2", "240.00"},
                 {"1,000.00", "100.00", "5", "3", "144.00"}, {"1,000.00", "100.00", "5", "4", "86.40"},
                 {"1,000.00", "100.00", "5", "5", "29.60"}, {"1,000.00", "100.00", "5", "6", "0.00"},
                 {"1,000.00", "100.00", "5", "7", "0.00"}});
    // A rate of 2/1000 gives 1000 × 0.002 = 2.00; the life is printed as "1000", without a group
    // separator.
    QTest::newRow("declining balance, a life of 1000 is not grouped")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "1000", "1"}) << 0
        << Rows({{"1,000.00", "100.00", "1000", "1", "2.00"}});
    // Nothing is depreciated when the salvage is above the cost.
    QTest::newRow("declining balance, salvage above cost")
        << "DoubleDecliningBalanceForm" << QStringList({"100", "1000", "2", "2"}) << 0 << column({"0.00", "0.00"});
    // The digits sum to 1 + 2 + 3 + 4 = 10 and 900 is depreciable: 4/10 gives 360, 3/10 gives 270,
    // 2/10 gives 180, 1/10 gives 90.
    QTest::newRow("years' digits")
        << "SumOfTheYearDigitsDepreciationForm" << QStringList({"1000", "100", "4"}) << 0
        << Rows({{"1,000.00", "100.00", "4", "1", "360.00"}, {"1,000.00", "100.00", "4", "2", "270.00"},
                 {"1,000.00", "100.00", "4", "3", "180.00"}, {"1,000.00", "100.00", "4", "4", "90.00"}});
    // 12 % Yearly is 1 % per period: 1000 × 1.01 + 100 = 1110, then 1110 × 1.01 + 100 = 1221.10,
    // then 1221.10 × 1.01 + 100 = 1333.31.
    QTest::newRow("future value, end of period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1000", "12", "100", "3"}) << 0
        << Rows({{"1,000.00", "12.00", "100.00", "1", "1,110.00"}, {"1,000.00", "12.00", "100.00", "2", "1,221.10"},
                 {"1,000.00", "12.00", "100.00", "3", "1,333.31"}});
    // A payment at the start earns interest in its own period: (1000 + 100) × 1.01 = 1111, then
    // (1111 + 100) × 1.01 = 1223.11, then 1336.34.
    QTest::newRow("future value, start of period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1000", "12", "100", "3"}) << 1
        << column({"1,111.00", "1,223.11", "1,336.34"});
    // At rate 0 the value is -1000 + -100 = -1100, and the negative inputs print with their signs
    // and grouping.
    QTest::newRow("future value, negative inputs printed as typed")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"-1000", "0", "-100", "1"}) << 0
        << Rows({{"-1,000.00", "0.00", "-100.00", "1", "-1,100.00"}});
    // Row n is the payment that clears 1000 in n periods at 1 %: one period gives 1000 × 1.01 =
    // 1010.00, two give 10 / (1 - 1.01^-2) = 507.51, twelve give 88.85.
    QTest::newRow("payment, end of period")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", "12"}) << 0
        << column({"1,010.00", "507.51", "340.02", "256.28", "206.04", "172.55", "148.63", "130.69", "116.74",
                   "105.58", "96.45", "88.85"});
    // At the start of the period each payment is the end-of-period one divided by 1.01: 507.51 /
    // 1.01 = 502.49.
    QTest::newRow("payment, start of period")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", "3"}) << 1
        << Rows({{"1,000.00", "12.00", "0.00", "1", "1,000.00"}, {"1,000.00", "12.00", "0.00", "2", "502.49"},
                 {"1,000.00", "12.00", "0.00", "3", "336.66"}});
}

void CalculatorFormsTest::tables()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(int, paymentTime);
    QFETCH(Rows, expected);
    Fill(Window(window), texts, 0, paymentTime);
    const Rows rows = TableOf(window);
    // Row counts must match before any row is compared.
    QCOMPARE(rows.size(), expected.size());
    for (int row = 0; row < rows.size(); ++row) {
        // Every record holds five values, whatever the expected row gives.
        QCOMPARE(rows[row].size(), 5);
        if (expected[row].size() == 1)
            QCOMPARE(rows[row].last(), expected[row].first());
        else
            QCOMPARE(rows[row], expected[row]);
    }
}

void CalculatorFormsTest::labels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("rateUnit");
    QTest::addColumn<int>("paymentTime");
    QTest::addColumn<QString>("label");
    // (1000 - 100) / 5 = 180, printed with no decimals.
    QTest::newRow("straight line") << "StraightLineDepreciationForm" << QStringList({"1000", "100", "5"}) << 0 << 0
                                   << "Depreciation: 180 (Euro, Dollar, ...)";
    // 1000 / 3 printed in general format with 15 significant digits, not rounded to cents.
    QTest::newRow("straight line, general format")
        << "StraightLineDepreciationForm" << QStringList({"1000", "0", "3"}) << 0 << 0
        << "Depreciation: 333.333333333333 (Euro, Dollar, ...)";
    // (100 - 1000) / 3 = -300: a salvage above the cost gives a negative depreciation and no
    // refusal.
    QTest::newRow("straight line, salvage above cost")
        << "StraightLineDepreciationForm" << QStringList({"100", "1000", "3"}) << 0 << 0
        << "Depreciation: -300 (Euro, Dollar, ...)";
    QTest::newRow("periods, monthly, end") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                           << QStringList({"1000", "1", "100", "5000"}) << 1 << 0
                                           << "The Number of Periods: 31.17 Months";
    QTest::newRow("periods, monthly, start") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                             << QStringList({"1000", "1", "100", "5000"}) << 1 << 1
                                             << "The Number of Periods: 30.93 Months";
    QTest::newRow("periods, yearly is counted in months too")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "12", "100", "5000"}) << 0 << 0
        << "The Number of Periods: 31.17 Months";
    // At rate 0 the count is (5000 - 1000) / 100 = 40.
    QTest::newRow("periods, rate 0") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                     << QStringList({"1000", "0", "100", "5000"}) << 1 << 0
                                     << "The Number of Periods: 40.00 Months";
    // Solving 1000 × 1.01^n + 100 × (1.01^n - 1) / 0.01 = 0 gives 1.01^n = 10000 / 11000, so n =
    // -9.58; a negative count is shown, not refused.
    QTest::newRow("periods, future value 0") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                             << QStringList({"1000", "1", "100", "0"}) << 1 << 0
                                             << "The Number of Periods: -9.58 Months";

    // A loan of 1000 at 1 % a month over 12 periods; a yearly 12 % gives the same rate.
    const struct
    {
        const char *name, *period;
        int paymentTime;
        const char *principal, *interest;
    } loan[] = {
        {"period 1", "1", 0, "78.85", "10.00"},       {"period 12 of 12", "12", 0, "87.97", "0.88"},
        {"start, period 1", "1", 1, "87.97", "0.00"}, {"start, period 2", "2", 1, "78.85", "9.12"},
    };
    for (const auto &l : loan) {
        // Each loan case is added twice, as 1 % Monthly and as 12 % Yearly, with the same expected
        // label.
        for (const auto &[unit, rate] : {std::pair{1, "1"}, std::pair{0, "12"}}) {
            const QStringList texts{"1000", rate, "0", l.period, "12"};
            QTest::addRow("principal, %s, %s", l.name, unit ? "monthly" : "yearly")
                << "TheAmountPaidAsPrincipalForm" << texts << unit << l.paymentTime
                << QString("Period Payment: %1 Months").arg(l.principal);
            QTest::addRow("interest, %s, %s", l.name, unit ? "monthly" : "yearly")
                << "TheAmountPaidAsInterestForm" << texts << unit << l.paymentTime
                << QString("Payment: %1 (Euro, Dollar, ...) Per Month").arg(l.interest);
        }
    }
    // At rate 0 the principal is 1000 / 12 = 83.33 and the interest 0.00.
    QTest::newRow("principal, rate 0") << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", "0", "0", "5", "12"})
                                       << 1 << 0 << "Period Payment: 83.33 Months";
    QTest::newRow("interest, rate 0") << "TheAmountPaidAsInterestForm" << QStringList({"1000", "0", "0", "5", "12"})
                                      << 1 << 0 << "Payment: 0.00 (Euro, Dollar, ...) Per Month";
    // A payment of 88.85 over 12 periods on 1000 is 1 % per period, shown as 12.00 per year or
    // 1.00 per month.
    QTest::newRow("interest rate, per year") << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "12"})
                                             << 0 << 0 << "Interest Rate: 12.00% (Per Year)";
    QTest::newRow("interest rate, per month") << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "12"})
                                              << 1 << 0 << "Interest Rate: 1.00% (Per Month)";
    // A payment of 100 gives about 2.92 % per period, shown times 12 as 35.07 per year.
    QTest::newRow("interest rate, payment 100") << "TheInterestRateForm" << QStringList({"1000", "0", "100", "12"})
                                                << 0 << 0 << "Interest Rate: 35.07% (Per Year)";
    QTest::newRow("interest rate, payment 100 at the start")
        << "TheInterestRateForm" << QStringList({"1000", "0", "100", "12"}) << 0 << 1
        << "Interest Rate: 42.04% (Per Year)";
}

void CalculatorFormsTest::labels()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(int, rateUnit);
    QFETCH(int, paymentTime);
    QFETCH(QString, label);
    TCalculatorForm *form = Window(window);
    Fill(form, texts, rateUnit, paymentTime);
    // BitBtn2 computes the result into the label.
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->ResultLabel->text(), label);
    // A computed result comes with no message.
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::invalidArgumentsResetTheLabelAndSaySo_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("good");
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<int>("rateUnit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    // A life of 0 cannot be divided by.
    QTest::newRow("straight line, life 0") << "StraightLineDepreciationForm" << QStringList({"1000", "100", "5"})
                                           << QStringList({"1000", "100", "0"}) << 0
                                           << "Depreciation: ? (Euro, Dollar, ...)" << wrongArgument;
    QTest::newRow("periods, zero payment at rate 0")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "1", "100", "5000"})
        << QStringList({"1000", "0", "0", "5000"}) << 1 << "The Number of Periods: ?" << wrongArgument;
    // A rate of -100 % per period makes the growth factor 1 + r zero.
    QTest::newRow("periods, a rate of -100 % per period")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "1", "100", "5000"})
        << QStringList({"1000", "-100", "100", "5000"}) << 1 << "The Number of Periods: ?" << wrongArgument;
    QTest::newRow("principal, period 0") << "TheAmountPaidAsPrincipalForm" << QStringList({"1000", "1", "0", "1", "12"})
                                         << QStringList({"1000", "1", "0", "0", "12"}) << 1 << "Period Payment: ?" << wrongArgument;
    QTest::newRow("interest, period 0") << "TheAmountPaidAsInterestForm" << QStringList({"1000", "1", "0", "1", "12"})
                                        << QStringList({"1000", "1", "0", "0", "12"}) << 1 << "Payment: ?" << wrongArgument;
    QTest::newRow("interest, a rate of -100 % per period")
        << "TheAmountPaidAsInterestForm" << QStringList({"1000", "1", "0", "1", "12"})
        << QStringList({"1000", "-100", "0", "1", "12"}) << 1 << "Payment: ?" << wrongArgument;
    QTest::newRow("interest rate, loan 0") << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "12"})
                                           << QStringList({"0", "0", "88.85", "12"}) << 0 << "Interest Rate: ?" << wrongArgument;
    QTest::newRow("interest rate, a negative payment against a positive loan")
        << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "12"})
        << QStringList({"1000", "0", "-100", "12"}) << 0 << "Interest Rate: ?" << wrongArgument;
    QTest::newRow("interest rate, 0 periods") << "TheInterestRateForm" << QStringList({"1000", "0", "88.85", "12"})
                                              << QStringList({"1000", "0", "88.85", "0"}) << 0 << "Interest Rate: ?" << wrongArgument;
    // A result past the range of the numbers is never shown as "inf" or "nan".
    QTest::newRow("straight line, a difference past the range")
        << "StraightLineDepreciationForm" << QStringList({"1000", "100", "5"}) << QStringList({"1e308", "-1e308", "1"})
        << 0 << "Depreciation: ? (Euro, Dollar, ...)" << tooLarge;
}

void CalculatorFormsTest::invalidArgumentsResetTheLabelAndSaySo()
{
    QFETCH(QString, message);
    QFETCH(QString, window);
    QFETCH(QStringList, good);
    QFETCH(QStringList, bad);
    QFETCH(int, rateUnit);
    QFETCH(QString, label);
    TCalculatorForm *form = Window(window);
    // A valid computation first puts a real result in the label, so the "?" after the bad one
    // shows that the label was reset.
    Fill(form, good, rateUnit);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QVERIFY(form->ResultLabel->text() != label);
    Fill(form, bad, rateUnit);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->ResultLabel->text(), label);
    QCOMPARE(prompt->Texts(), QStringList{message});
}

void CalculatorFormsTest::tablesPrintThroughTheirReports_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    // Each line is a regular expression, where " +" matches the one or more spaces between columns
    // in the PDF text.
    QTest::addColumn<QStringList>("lines");   // in order
    QTest::newRow("declining balance")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "5", "5"})
        << QStringList({"Double Declining Balance", "Cost +Salvage +Life +Period +Depreciation",
                        "1,000.00 +100.00 +5 +1 +400.00", "1,000.00 +100.00 +5 +5 +29.60"});
    QTest::newRow("years' digits")
        << "SumOfTheYearDigitsDepreciationForm" << QStringList({"1000", "100", "4"})
        << QStringList({"Sum of the Year Or Month Digits Depreciation", "Cost +Salvage +Life +Year +Depreciation",
                        "1,000.00 +100.00 +4 +1 +360.00", "1,000.00 +100.00 +4 +4 +90.00"});
    QTest::newRow("future value")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1000", "12", "100", "3"})
        << QStringList({"The Future Value of an Investment", "Loan Amount +Rate +Payment +Period +Future Value",
                        "1,000.00 +12.00 +100.00 +1 +1,110.00", "1,000.00 +12.00 +100.00 +3 +1,333.31"});
    QTest::newRow("payment")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", "2"})
        << QStringList({"Making an Investment or Paying a Loan", "Loan Amount +Rate +Future Value +Period +Payment",
                        "1,000.00 +12.00 +0.00 +1 +1,010.00", "1,000.00 +12.00 +0.00 +2 +507.51"});
    // 100 / 1.01 = 99.01, and 99.01 + 100 / 1.01^2 = 197.04.
    QTest::newRow("present value")
        << "ThePresentValueOfAnInvestmentForm" << QStringList({"0", "100", "12", "2"})
        << QStringList({"The Present Value of an Investment", "Future Value +Payment +Rate +Period +Present Value",
                        "0.00 +100.00 +12.00 +1 +99.01", "0.00 +100.00 +12.00 +2 +197.04"});
}

void CalculatorFormsTest::tablesPrintThroughTheirReports()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, lines);
    TCalculatorForm *form = Window(window);
    Fill(form, texts);
    const QString text = Printed(form);
    qsizetype from = 0;
    for (const QString &line : lines) {
        // Searching from one past the last match holds the lines to their order.
        const qsizetype at = text.indexOf(QRegularExpression(line), from);
        QVERIFY2(at >= 0, qPrintable("\"" + line + "\" not found in order in:\n" + text));
        from = at + 1;
    }
    QVERIFY(prompt->requests.isEmpty());
    // The report connection of the data view reports stays untouched.
    QVERIFY(!MainForm->ADOConnection1->Connected());
}

void CalculatorFormsTest::failedTablesPrintNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("rateUnit");
    QTest::addColumn<QString>("message");
    // At 100 % a month the factor is 2 to the power of the period, above 1e16 from period 54 on,
    // so the 60-row table is refused as a whole even though its early rows could be computed.
    QTest::newRow("compound factor passes 1e16 in a late period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "100", "0", "60"}) << 1
        << "One of your arguments is wrong.";
    QTest::newRow("future value at -100 % per period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "-100", "0", "3"}) << 1
        << "One of your arguments is wrong.";
    // An empty message: these are refused without anything being said.
    QTest::newRow("declining balance, period 0") << "DoubleDecliningBalanceForm"
                                                 << QStringList({"1000", "100", "5", "0"}) << 0 << "";
    QTest::newRow("years' digits, life 0") << "SumOfTheYearDigitsDepreciationForm"
                                           << QStringList({"1000", "100", "0"}) << 0 << "";
    QTest::newRow("future value, negative period") << "TheFutureValueOfAnInvestmentForm"
                                                   << QStringList({"1000", "12", "100", "-1"}) << 0 << "";
    QTest::newRow("payment, 0 periods") << "MakingAnInvestmentOrPayingALoanForm"
                                        << QStringList({"1000", "12", "0", "0"}) << 0 << "";
    QTest::newRow("present value, 0 periods") << "ThePresentValueOfAnInvestmentForm"
                                              << QStringList({"0", "100", "12", "0"}) << 0 << "";
    QTest::newRow("present value at -100 % per period")
        << "ThePresentValueOfAnInvestmentForm" << QStringList({"0", "100", "-100", "3"}) << 1
        << "One of your arguments is wrong.";
    // Never "inf" or "nan" in a row: the table stops.
    QTest::newRow("future value of a loan of 1e308 at 100 % a month")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1e308", "100", "0", "2"}) << 1 << tooLarge;
    QTest::newRow("payment of a loan of 1e308 at 100 % a month")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1e308", "100", "0", "2"}) << 1 << tooLarge;
}

void CalculatorFormsTest::failedTablesPrintNothing()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(int, rateUnit);
    QFETCH(QString, message);
    TCalculatorForm *form = Window(window);
    Fill(form, texts, rateUnit);
    // No PDF file may be written.
    QCOMPARE(Printed(form), QString());
    QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void CalculatorFormsTest::unknownReportPrintsNothingAndSaysNothing()
{
    // Writes over the copied project with one whose only report is "Other", so the
    // declining-balance report is not found.
    QFile project(world->environment.ProgramFolder() + "ReportsTransactions.rav");
    QVERIFY(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
    project.write(R"({"reports": [{"name": "Other", "title": "Other", "style": "table",
                     "sections": [{"fields": [["cost", "Cost"]]}]}]})");
    project.close();
    TCalculatorForm *form = Window("DoubleDecliningBalanceForm");
    Fill(form, {"1000", "100", "5", "5"});
    QCOMPARE(Printed(form), QString());
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::apostropheGroupingKeepsTheRows()
{
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    QLocale::setDefault(swiss);
    // Locale data may give either an apostrophe or U+2019 as the Swiss group separator; the check
    // accepts both.
    const QString group = swiss.groupSeparator();
    QVERIFY2(group.contains(u'\'') || group.contains(QChar(0x2019)), qPrintable(group));
    TCalculatorForm *form = Window("DoubleDecliningBalanceForm");
    Fill(form, {"1000", "100", "5", "2"});
    // The thousands are grouped with that separator while the decimal point stays a point.
    QCOMPARE(TableOf("DoubleDecliningBalanceForm"),
             Rows({{"1" + group + "000.00", "100.00", "5", "1", "400.00"},
                   {"1" + group + "000.00", "100.00", "5", "2", "240.00"}}));
    const QString text = Printed(form);
    // The separator is escaped because it becomes part of a regular expression.
    QVERIFY2(text.contains(QRegularExpression("1" + QRegularExpression::escape(group) + "000.00 +100.00 +5 +2 +240.00")),
             qPrintable(text));
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::helpShowsTheLastTextAndEmptiesOnClose()
{
    TCalculatorForm *decline = Window("DoubleDecliningBalanceForm");
    TCalculatorForm *future = Window("TheFutureValueOfAnInvestmentForm");
    // BitBtn3 is the help button in these windows.
    QTest::mouseClick(decline->BitBtn3, Qt::LeftButton);
    QVERIFY(HintHelpForm->isVisible());
    QVERIFY(HintHelpForm->RichEdit1->toPlainText().startsWith("Double Declining Balance.\n\n"));
    // A second help press replaces the text instead of adding to it.
    QTest::mouseClick(future->BitBtn3, Qt::LeftButton);
    const QString text = HintHelpForm->RichEdit1->toPlainText();
    QVERIFY(text.startsWith("The Future Value of an Investment.\n\n"));
    for (const char *input : {"Loan Amount", "Periods", "Rate", "Payment", "Payment Time"})
        QVERIFY2(text.contains(input), input);
    // Closing the help window empties it.
    HintHelpForm->close();
    QVERIFY(HintHelpForm->RichEdit1->toPlainText().isEmpty());

    // Only the declining-balance window's help button sums its help up in a tooltip.
    for (const char *input : {"Cost", "Salvage", "Life", "Period"})
        QVERIFY2(decline->BitBtn3->toolTip().contains(input), input);
    QVERIFY(future->BitBtn3->toolTip().isEmpty());
    QVERIFY(Window("StraightLineDepreciationForm")->BitBtn3->toolTip().isEmpty());
}

void CalculatorFormsTest::helpHeads_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("head");
    // The help button is BitBtn3 except in the two cash-flow windows, where it is BitBtn6.
    QTest::newRow("present value") << "ThePresentValueOfAnInvestmentForm" << "BitBtn3"
                                   << "The Present Value of an Investment.\n\nComputes what future investments";
    QTest::newRow("principal") << "TheAmountPaidAsPrincipalForm" << "BitBtn3"
                               << "The Amount Paid as Principal.\n\nComputes the part of a payment";
    QTest::newRow("interest") << "TheAmountPaidAsInterestForm" << "BitBtn3"
                              << "The Amount Paid as Interest.\n\nComputes the amount paid as interest";
    QTest::newRow("interest rate") << "TheInterestRateForm" << "BitBtn3"
                                   << "The Interest Rate.\n\nComputes the interest applied to a loan";
    QTest::newRow("internal rate of return") << "TheInternalRateOfReturnForm" << "BitBtn6"
                                             << "The Internal Rate of Return.\n\nComputes an internal rate";
    QTest::newRow("net present value") << "TheNetPresentValueForm" << "BitBtn6"
                                       << "The Net Present Value.\n\nComputes the present value of an investment";
}

void CalculatorFormsTest::helpHeads()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, head);
    TCalculatorForm *form = Window(window);
    auto *help = form->findChild<QPushButton *>(button);
    QVERIFY(help);
    // None of these help buttons carries a tooltip.
    QVERIFY(help->toolTip().isEmpty());
    QTest::mouseClick(help, Qt::LeftButton);
    QVERIFY(HintHelpForm->isVisible());
    const QString text = HintHelpForm->RichEdit1->toPlainText();
    QVERIFY2(text.startsWith(head), qPrintable(text));
    // Every finance calculator closes with the same paragraphs.
    QVERIFY(text.endsWith("whether each payment is made at the beginning or at the end of the period."));
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::presentValueRows_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("rateUnit");
    QTest::addColumn<int>("paymentTime");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("row");
    // Future value 0, a payment of 100, 1 % Monthly, 12 periods.
    const QStringList monthly{"0", "100", "1", "12"};
    const auto row = [](const char *rate, const char *period, const char *value) {
        return QStringList{"0.00", "100.00", rate, period, value};
    };
    // A single payment discounted once: 100 / 1.01 = 99.01.
    QTest::newRow("period 1") << monthly << 1 << 0 << 1 << row("1.00", "1", "99.01");
    QTest::newRow("period 2") << monthly << 1 << 0 << 2 << row("1.00", "2", "197.04");
    // Twelve payments at 1 %: 100 × (1 - 1.01^-12) / 0.01 = 1125.51.
    QTest::newRow("period 12") << monthly << 1 << 0 << 12 << row("1.00", "12", "1,125.51");
    // Paid at the start, each payment is discounted one period less: 1125.51 × 1.01 = 1136.76.
    QTest::newRow("period 12 at the start") << monthly << 1 << 1 << 12 << row("1.00", "12", "1,136.76");
    QTest::newRow("yearly rate printed as typed")
        << QStringList({"0", "100", "12", "12"}) << 0 << 0 << 12 << row("12.00", "12", "1,125.51");
    // At rate 0 nothing is discounted: 12 × 100 = 1200.
    QTest::newRow("rate 0") << QStringList({"0", "100", "0", "12"}) << 1 << 0 << 12 << row("0.00", "12", "1,200.00");
    // With no payment and no interest, the future value of -1000 comes back unchanged.
    QTest::newRow("future value counts too")
        << QStringList({"-1000", "0", "0", "3"}) << 1 << 0 << 3
        << QStringList({"-1,000.00", "0.00", "0.00", "3", "-1,000.00"});
    // 100 × (1 - 1.01^-1000) / 0.01 = 9999.52; the period itself is grouped as "1,000".
    QTest::newRow("period 1000 is grouped")
        << QStringList({"0", "100", "1", "1000"}) << 1 << 0 << 1000 << row("1.00", "1,000", "9,999.52");
    // (1.5)^i passes the overflow limit from period 91 on: no jump there.
    const QStringList steep{"0", "100", "50", "100"};
    // At 50 % the present value nears 100 / 0.5 = 200, and paid at the start 200 × 1.5 = 300.
    QTest::newRow("50 %, period 90") << steep << 1 << 0 << 90 << row("50.00", "90", "200.00");
    QTest::newRow("50 %, period 91") << steep << 1 << 0 << 91 << row("50.00", "91", "200.00");
    QTest::newRow("50 %, period 100") << steep << 1 << 0 << 100 << row("50.00", "100", "200.00");
    QTest::newRow("50 % at the start, period 90") << steep << 1 << 1 << 90 << row("50.00", "90", "300.00");
    QTest::newRow("50 % at the start, period 91") << steep << 1 << 1 << 91 << row("50.00", "91", "300.00");
}

void CalculatorFormsTest::presentValueRows()
{
    QFETCH(QStringList, texts);
    QFETCH(int, rateUnit);
    QFETCH(int, paymentTime);
    QFETCH(int, period);
    QFETCH(QStringList, row);
    Fill(Window("ThePresentValueOfAnInvestmentForm"), texts, rateUnit, paymentTime);
    const Rows rows = TableOf("ThePresentValueOfAnInvestmentForm");
    // One row per period, as many as the fourth text says.
    QCOMPARE(rows.size(), texts[3].toInt());
    // Periods count from 1, rows from 0.
    QCOMPARE(rows[period - 1], row);
}

void CalculatorFormsTest::paymentListRefusesARow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("month");   // the month combo's item, -1 none
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("message");
    const QString noNumber = "Please insert a valid number in field \"Payment\".";
    // Both cash-flow windows, each through Add (BitBtn4) and Modify (BitBtn5).
    for (const char *window : {"TheInternalRateOfReturnForm", "TheNetPresentValueForm"}) {
        for (const char *command : {"BitBtn4", "BitBtn5"}) {
            // Index -1 leaves the month combo with no item chosen.
            QTest::addRow("%s %s, no month", window, command)
                << window << command << -1 << "100" << "Please choose the month.";
            QTest::addRow("%s %s, empty payment", window, command) << window << command << 0 << " " << noNumber;
            // A grouped "1,000" is not a number for the payment.
            QTest::addRow("%s %s, not a number", window, command) << window << command << 0 << "1,000" << noNumber;
        }
    }
}

void CalculatorFormsTest::paymentListRefusesARow()
{
    QFETCH(QString, window);
    QFETCH(QString, command);
    QFETCH(int, month);
    QFETCH(QString, payment);
    QFETCH(QString, message);
    TCashFlowForm *form = CashFlow(window);
    // One January row of 50 is added and selected, so Modify has a row it could change; afterwards
    // the list must still hold only that row.
    AddPayments(form, {"50"});
    form->ListView1->topLevelItem(0)->setSelected(true);
    form->ComboBox1->setCurrentIndex(month);
    form->Edits[2]->setText(payment);
    QTest::mouseClick(form->findChild<QPushButton *>(command), Qt::LeftButton);
    QCOMPARE(prompt->Texts(), QStringList{message});
    QCOMPARE(ListOf(form), Rows({{"1", "January", "50"}}));
}

void CalculatorFormsTest::addAppendsTheTrimmedPaymentEveryTime()
{
    TCashFlowForm *form = CashFlow("TheNetPresentValueForm");
    // "Octomber" is the combo's text for its tenth item, as cashFlowWindowsAreSizeable checks.
    form->ComboBox1->setCurrentText("Octomber");
    form->Edits[2]->setText(" -12.5 ");
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    // The fields keep their texts, so a second press adds the same row again.
    QCOMPARE(form->Edits[2]->text(), QString(" -12.5 "));
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    // The payment is stored trimmed, and each row is numbered from 1.
    QCOMPARE(ListOf(form), Rows({{"1", "Octomber", "-12.5"}, {"2", "Octomber", "-12.5"}}));
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::deleteRemovesTheSelectedRowsAndRenumbers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<Rows>("left");
    const Rows all{{"1", "January", "10"}, {"2", "February", "20"}, {"3", "March", "30"}, {"4", "April", "40"},
                   {"5", "May", "50"}};
    for (const char *window : {"TheInternalRateOfReturnForm", "TheNetPresentValueForm"}) {
        for (const bool popup : {false, true}) {
            const char *by = popup ? "popup" : "button";
            QTest::addRow("%s %s, three of five", window, by)
                << window << popup << QList<int>({0, 2, 3}) << Rows({{"1", "February", "20"}, {"2", "May", "50"}});
            // Nothing selected: no row goes, but the stray "9" turns back into "5".
            QTest::addRow("%s %s, none only renumbers", window, by) << window << popup << QList<int>() << all;
            QTest::addRow("%s %s, all", window, by) << window << popup << QList<int>({0, 1, 2, 3, 4}) << Rows();
        }
    }
}

void CalculatorFormsTest::deleteRemovesTheSelectedRowsAndRenumbers()
{
    QFETCH(QString, window);
    QFETCH(bool, popup);
    QFETCH(QList<int>, selected);
    QFETCH(Rows, left);
    TCashFlowForm *form = CashFlow(window);
    AddPayments(form, {"10", "20", "30", "40", "50"});
    // A number gone astray shows that the renumbering ran.
    form->ListView1->topLevelItem(4)->setText(0, "9");
    for (int row : selected)
        form->ListView1->topLevelItem(row)->setSelected(true);
    if (popup) {
        // The popup menu holds the delete entry and nothing else.
        QCOMPARE(form->PopupMenu1->actions(), QList<QAction *>{form->PM1Delete});
        form->PM1Delete->trigger();
    } else {
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    }
    QCOMPARE(ListOf(form), left);
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::modifyChangesOnlyOneSelectedRow()
{
    TCashFlowForm *form = CashFlow("TheInternalRateOfReturnForm");
    AddPayments(form, {"10", "20", "30"});
    const Rows added = ListOf(form);
    form->ComboBox1->setCurrentText("December");
    form->Edits[2]->setText("99");

    // None selected: nothing changes and nothing is said.
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    QCOMPARE(ListOf(form), added);
    QVERIFY(prompt->requests.isEmpty());

    // Two rows selected: Modify refuses with one message and changes nothing.
    form->ListView1->topLevelItem(0)->setSelected(true);
    form->ListView1->topLevelItem(2)->setSelected(true);
    form->ComboBox1->setCurrentText("December");
    form->Edits[2]->setText("99");
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    QCOMPARE(prompt->Texts(), QStringList{"Please select only one row."});
    QCOMPARE(ListOf(form), added);

    form->ListView1->clearSelection();
    form->ListView1->topLevelItem(1)->setSelected(true);
    form->ComboBox1->setCurrentText("December");
    // The one selected row takes the month and the trimmed payment; its number stays 2.
    form->Edits[2]->setText(" 99 ");
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    QCOMPARE(ListOf(form), Rows({{"1", "January", "10"}, {"2", "December", "99"}, {"3", "March", "30"}}));
    // The only message so far is the one about selecting a single row.
    QCOMPARE(prompt->requests.size(), 1);
}

void CalculatorFormsTest::selectedRowFillsTheFields()
{
    TCashFlowForm *form = CashFlow("TheNetPresentValueForm");
    // Shown and exposed so that the list has the geometry the click below needs.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    AddPayments(form, {"10", "20", "30"});
    // Selecting a row puts its month and payment into the fields.
    form->ListView1->topLevelItem(1)->setSelected(true);
    QCOMPARE(form->ComboBox1->currentText(), QString("February"));
    QCOMPARE(form->Edits[2]->text(), QString("20"));
    // The row selected last wins; a row that loses its selection changes nothing.
    form->ListView1->topLevelItem(0)->setSelected(true);
    QCOMPARE(form->ComboBox1->currentText(), QString("January"));
    QCOMPARE(form->Edits[2]->text(), QString("10"));
    form->ListView1->topLevelItem(0)->setSelected(false);
    QCOMPARE(form->Edits[2]->text(), QString("10"));
    // A click on a row selects it as the user does.
    const QRect third = form->ListView1->visualItemRect(form->ListView1->topLevelItem(2));
    QTest::mouseClick(form->ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    QCOMPARE(form->ComboBox1->currentText(), QString("March"));
    QCOMPARE(form->Edits[2]->text(), QString("30"));
    form->hide();
}

void CalculatorFormsTest::enterAddsARowInTheInternalRateWindowOnly_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("inCombo");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rows");
    // Enter adds a row in the internal-rate window only; in the net-present-value window it adds
    // none.
    const std::pair<const char *, int> windows[] = {{"TheInternalRateOfReturnForm", 1}, {"TheNetPresentValueForm", 0}};
    for (const auto &[window, rows] : windows) {
        QTest::addRow("%s, Return in the payment", window) << window << false << int(Qt::Key_Return) << rows;
        QTest::addRow("%s, keypad Enter in the payment", window) << window << false << int(Qt::Key_Enter) << rows;
        QTest::addRow("%s, Return in the month", window) << window << true << int(Qt::Key_Return) << rows;
    }
}

void CalculatorFormsTest::enterAddsARowInTheInternalRateWindowOnly()
{
    QFETCH(QString, window);
    QFETCH(bool, inCombo);
    QFETCH(int, key);
    QFETCH(int, rows);
    TCashFlowForm *form = CashFlow(window);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->ComboBox1->setCurrentText("May");
    form->Edits[2]->setText("100");
    // The key goes to the payment edit or to the month combo.
    QWidget *target = inCombo ? static_cast<QWidget *>(form->ComboBox1) : form->Edits[2];
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(ListOf(form), rows ? Rows({{"1", "May", "100"}}) : Rows());
    // Neither window closes on the key, and neither says anything.
    QVERIFY(form->isVisible());
    QVERIFY(prompt->requests.isEmpty());
    form->hide();
}

void CalculatorFormsTest::cashFlowResults_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("paymentTime");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QString>("month");   // empty: January to December
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");
    // Twelve equal payments, one for each month from January.
    const auto twelve = [](const char *payment) { return QStringList(12, payment); };
    const QString irr = "TheInternalRateOfReturnForm", npv = "TheNetPresentValueForm";
    // The present value of twelve payments of 100 at 2.92 % a month is the goal of 1000, the same
    // rate the interest-rate window shows as 35.07 per year.
    QTest::newRow("rate of return, twelve of 100") << irr << QStringList({"1000", "10"}) << 0 << twelve("100") << ""
                                                   << "The Internal Rate of Return: 2.92% Per Month" << "";
    QTest::newRow("rate of return, months do not matter")
        << irr << QStringList({"1000", "10"}) << 0 << twelve("100") << "Octomber"
        << "The Internal Rate of Return: 2.92% Per Month" << "";
    // A guess of -50 gives the same result as 10, so the guess does not change it.
    QTest::newRow("rate of return, the guess is not used") << irr << QStringList({"1000", "-50"}) << 0
                                                           << twelve("100") << ""
                                                           << "The Internal Rate of Return: 2.92% Per Month" << "";
    // Twelve payments of 50 sum to 600, below the goal of 1000, so the rate is negative.
    QTest::newRow("rate of return, twelve of 50") << irr << QStringList({"1000", "10"}) << 0 << twelve("50") << ""
                                                  << "The Internal Rate of Return: -7.10% Per Month" << "";
    QTest::newRow("rate of return, twelve of 0") << irr << QStringList({"1000", "10"}) << 0 << twelve("0") << ""
                                                 << "The Internal Rate of Return: -100.00% Per Month" << "";
    QTest::newRow("rate of return from the guess")
        << irr << QStringList({"1000", "10"}) << 0 << QStringList({"500", "500", "500", "-200"}) << ""
        << "The Internal Rate of Return: 16.86% Per Month" << "";
    QTest::newRow("rate of return, goal 0") << irr << QStringList({"0", "10"}) << 0 << twelve("100") << ""
                                            << "The Internal Rate of Return: -100.00% Per Month" << "";
    QTest::newRow("rate of return, goal 0 and a guess of 100")
        << irr << QStringList({"0", "100"}) << 0 << twelve("100") << "" << "The Internal Rate of Return: ?"
        << "One of your arguments is wrong.";
    QTest::newRow("rate of return, all flows 0")
        << irr << QStringList({"0", "10"}) << 0 << twelve("0") << "" << "The Internal Rate of Return: ?"
        << "One of your arguments is wrong.";
    // 100 × (1 - 1.01^-12) / 0.01 - 1000 = 1125.51 - 1000 = 125.51.
    QTest::newRow("present value, end") << npv << QStringList({"1000", "1"}) << 0 << twelve("100") << ""
                                        << "The Net Present Value: 125.51 (Euro, Dollar, ...)" << "";
    // Paid at the start: 1136.76 - 1000 = 136.76.
    QTest::newRow("present value, start") << npv << QStringList({"1000", "1"}) << 1 << twelve("100") << ""
                                          << "The Net Present Value: 136.76 (Euro, Dollar, ...)" << "";
    // At rate 0: 12 × 100 - 1000 = 200.
    QTest::newRow("present value, rate 0") << npv << QStringList({"1000", "0"}) << 0 << twelve("100") << ""
                                           << "The Net Present Value: 200.00 (Euro, Dollar, ...)" << "";
    QTest::newRow("present value, months do not matter")
        << npv << QStringList({"1000", "1"}) << 0 << twelve("100") << "Octomber"
        << "The Net Present Value: 125.51 (Euro, Dollar, ...)" << "";
    // At -100 % the discount factor 1 + r is zero, and the result is refused.
    QTest::newRow("present value, a rate of -100 %")
        << npv << QStringList({"1000", "-100"}) << 0 << twelve("100") << ""
        << "The Net Present Value: ? (Euro, Dollar, ...)" << "One of your arguments is wrong.";
}

void CalculatorFormsTest::cashFlowResults()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(int, paymentTime);
    QFETCH(QStringList, payments);
    QFETCH(QString, month);
    QFETCH(QString, label);
    QFETCH(QString, message);
    TCashFlowForm *form = CashFlow(window);
    AddPayments(form, payments, month);
    // Fill comes after the payments: in these windows it empties the payment edit and sets the
    // month combo to item 0, neither of which touches rows already added.
    Fill(form, texts, 0, paymentTime);
    // A known text, so a refused computation shows as the "?" label replacing it.
    form->ResultLabel->setText("earlier result");
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->ResultLabel->text(), label);
    QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The list stands for the next try.
    QCOMPARE(form->ListView1->topLevelItemCount(), payments.size());
}

void CalculatorFormsTest::cashFlowWindowsAreSizeable()
{
    for (const char *window : {"TheInternalRateOfReturnForm", "TheNetPresentValueForm"}) {
        TCashFlowForm *form = CashFlow(window);
        // Different minimum and maximum sizes mean the window can be resized.
        QVERIFY(form->minimumSize() != form->maximumSize());
        // No picture button: "Delete" is BitBtn3 here, and help has a button of its own.
        QCOMPARE(form->BitBtn3->text(), QString("Delete"));
        QCOMPARE(form->BitBtn6->text(), QString("Help"));
        QCOMPARE(form->ListView1->headerItem()->text(1), QString("Month"));
        QCOMPARE(form->ComboBox1->itemText(9), QString("Octomber"));
        // Extended selection lets several rows be selected at once, as the delete and modify tests
        // need.
        QCOMPARE(form->ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
        form->show();
        const int listHeight = form->ListView1->height();
        // The layout applies the new size only once the queued events are processed, after which
        // the list must be taller.
        form->resize(form->width() + 100, form->height() + 100);
        QCoreApplication::processEvents();
        QVERIFY(form->ListView1->height() > listHeight);
        form->hide();
    }
    // The fixed windows keep their size.
    TCalculatorForm *fixed = Window("TheInterestRateForm");
    QCOMPARE(fixed->minimumSize(), fixed->maximumSize());
}

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(CalculatorFormsTest)
#include "CalculatorFormsTest.moc"
