#include "calculator/QZDepreciationFormsUnit.h"
#include "calculator/QZInvestmentFormsUnit.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSubsystemsUnit.h"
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
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

using Rows = QList<QStringList>;

// The six calculator windows as the start-up creates them, on the main program's world, with
// a pinned English locale unless a test names another. Tables are read as the rows handed to
// the report layer, and printed into PDF files read back as text.
class CalculatorFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void windowsTakeTheirPlacesInTheStartupOrder();
    void buttonsAndMenuEntriesShowTheirWindows_data();
    void buttonsAndMenuEntriesShowTheirWindows();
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

private:
    static TCalculatorForm *Window(const QString &name);
    static void Fill(TCalculatorForm *form, const QStringList &texts, int rateUnit = 0, int paymentTime = 0);
    static Rows TableOf(const QString &name);
    // Presses "Test" with the reports going into a PDF file; its text, or empty when none was made.
    QString Printed(TCalculatorForm *form);

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ScriptedPrompt> prompt;
    int runs = 0;
};

void CalculatorFormsTest::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    world = std::make_unique<ProgramWorld>();
    world->environment.CopyShippedFile("ReportsTransactions.rav");
    prompt = std::make_unique<ScriptedPrompt>();
    HintHelpForm = new THintHelpForm;
}

void CalculatorFormsTest::cleanup()
{
    delete HintHelpForm;
    HintHelpForm = nullptr;
    prompt.reset();
    world.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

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
    for (int edit = 0; edit < form->Edits.size(); ++edit)
        form->Edits[edit]->setText(texts.value(edit));
    if (form->ComboBox1)
        form->ComboBox1->setCurrentIndex(rateUnit);
    if (form->ComboBox2)
        form->ComboBox2->setCurrentIndex(paymentTime);
}

Rows CalculatorFormsTest::TableOf(const QString &name)
{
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

QString CalculatorFormsTest::Printed(TCalculatorForm *form)
{
    const QString path = world->environment.Root() + "table" + QString::number(++runs) + ".pdf";
    MainForm->RvSystemTransactions->SetPdfInto(path);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    return QFile::exists(path) ? PdfText(path) : QString();
}

void CalculatorFormsTest::windowsTakeTheirPlacesInTheStartupOrder()
{
    // The program world has made every registered window; the calculators' stand at 19 to 24.
    QStringList placed;
    for (const QZSubsystems::Form &form : QZSubsystems::Forms())
        if (form.position >= 19 && form.position <= 24)
            placed << QString::number(form.position);
    QCOMPARE(placed, QStringList({"19", "20", "21", "22", "23", "24"}));
    const QList<std::pair<QWidget *, QString>> windows{
        {DoubleDecliningBalanceForm, "Double Declining Balance"},
        {StraightLineDepreciationForm, "Straight Line Depreciation"},
        {SumOfTheYearDigitsDepreciationForm, "Sum of the Year Or Month Digits Depreciation"},
        {TheFutureValueOfAnInvestmentForm, "The Future Value of an Investment"},
        {TheNumberOfPeriodsOfAnInvestmentForm, "The Number of Periods of an Investment"},
        {MakingAnInvestmentOrPayingALoanForm, "Making an Investment or Paying a Loan"}};
    for (const auto &[window, caption] : windows) {
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
    }
}

void CalculatorFormsTest::buttonsAndMenuEntriesShowTheirWindows_data()
{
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
}

void CalculatorFormsTest::buttonsAndMenuEntriesShowTheirWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QStringList shown;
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
    closeTheModal();
    MainForm->findChild<QPushButton *>(button)->click();
    closeTheModal();
    MainForm->findChild<QAction *>(entry)->trigger();
    QCOMPARE(shown, QStringList({window, window}));
    QVERIFY(!Window(window)->isVisible());
}

void CalculatorFormsTest::checkForm_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("selected");   // the edit left selected, 0 none

    QTest::newRow("empty form names its first field")
        << "DoubleDecliningBalanceForm" << QStringList() << false
        << "Please insert a valid number in field \"Cost\"." << 0;
    QTest::newRow("3.5 in an integer field")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "3.5", "1"}) << false
        << "Please insert a valid \"INTEGER\" number in field \"Life\"." << 0;
    QTest::newRow("only the first of several bad fields")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "x", "y", ""}) << false
        << "Please insert a valid number in field \"Rate\"." << 0;
    QTest::newRow("the count of a payment table")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", ""}) << false
        << "Please insert a valid \"INTEGER\" number in field \"No. of Periods\"." << 0;
    QTest::newRow("comma under a point locale")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"12,5", "1", "1", "1"}) << false
        << "Please insert a valid number in field \"Loan Amount\"." << 0;
    QTest::newRow("grouped amount under a point locale")
        << "StraightLineDepreciationForm" << QStringList({"1000", "1,000", "5"}) << false
        << "Please insert a valid number in field \"Salvage\"." << 0;
    QTest::newRow("blanks accepted") << "StraightLineDepreciationForm" << QStringList({" 1000 ", "\t100", " 5 "})
                                     << true << "" << 0;
    QTest::newRow("negative integer and amounts pass")
        << "DoubleDecliningBalanceForm" << QStringList({"-1000", "-100", "-5", "-1"}) << true << "" << 0;
    QTest::newRow("a table of 100,000 rows passes")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "1", "1", "100000"}) << true << "" << 0;
    QTest::newRow("a table of more rows is refused")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "1", "1", "100001"}) << false
        << "A table can hold at most 100,000 rows." << 4;
    QTest::newRow("a years' digits table of more rows is refused")
        << "SumOfTheYearDigitsDepreciationForm" << QStringList({"1", "0", "2147483647"}) << false
        << "A table can hold at most 100,000 rows." << 3;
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
    QCOMPARE(form->CheckForm(), passes);
    QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(prompt->requests.first().caption, Prompt::ApplicationTitle());
    if (selected > 0)
        QCOMPARE(form->Edits[selected - 1]->selectedText(), texts[selected - 1]);
}

void CalculatorFormsTest::commaLocaleReadsAndPrintsItsOwnSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCalculatorForm *form = Window("TheFutureValueOfAnInvestmentForm");
    Fill(form, {"1000", "12.5", "0", "1"});
    QVERIFY(!form->CheckForm());
    QCOMPARE(prompt->Texts(), QStringList{"Please insert a valid number in field \"Rate\"."});
    Fill(form, {"1000", "12,5", "0", "1"}, 1);
    QVERIFY(form->CheckForm());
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
    };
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
    if (event == "close" || event == "escape")
        form->show();
    const QStringList typed{"7", "7", "7", "7"};
    Fill(form, typed, 1, 1);
    if (form->ResultLabel)
        form->ResultLabel->setText("earlier result");

    if (event == "create")
        form->FormCreate();
    else if (event == "show")
        form->show();
    else if (event == "close")
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    else
        QTest::keyClick(form, Qt::Key_Escape);
    if (event != "show")
        QVERIFY(!form->isVisible());

    for (QLineEdit *edit : std::as_const(form->Edits))
        QCOMPARE(edit->text(), edits ? QString() : QString("7"));
    for (QComboBox *combo : {form->ComboBox1, form->ComboBox2})
        if (combo)
            QCOMPARE(combo->currentIndex(), combos ? 0 : 1);
    if (form->ResultLabel)
        QCOMPARE(form->ResultLabel->text() == "earlier result", !label);
    else
        QVERIFY(!label);
    form->hide();
}

void CalculatorFormsTest::rateUnitsGiveTheSameRatePerPeriod_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("unit");
    QTest::newRow("12 % Yearly") << "12" << 0;
    QTest::newRow("1 % Monthly") << "1" << 1;
}

void CalculatorFormsTest::rateUnitsGiveTheSameRatePerPeriod()
{
    QFETCH(QString, rate);
    QFETCH(int, unit);
    Fill(Window("TheFutureValueOfAnInvestmentForm"), {"1000", rate, "0", "2"}, unit);
    // The rate column shows the percentage as typed.
    const QString typed = rate + ".00";
    QCOMPARE(TableOf("TheFutureValueOfAnInvestmentForm"),
             Rows({{"1,000.00", typed, "0.00", "1", "1,010.00"}, {"1,000.00", typed, "0.00", "2", "1,020.10"}}));
}

void CalculatorFormsTest::tables_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("paymentTime");
    QTest::addColumn<Rows>("expected");   // a row of one text: only its last column is compared

    const auto column = [](const QStringList &values) {
        Rows rows;
        for (const QString &value : values)
            rows << QStringList{value};
        return rows;
    };
    QTest::newRow("declining balance, periods beyond the life")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "5", "7"}) << 0
        << Rows({{"1,000.00", "100.00", "5", "1", "400.00"}, {"1,000.00", "100.00", "5", "2", "240.00"},
                 {"1,000.00", "100.00", "5", "3", "144.00"}, {"1,000.00", "100.00", "5", "4", "86.40"},
                 {"1,000.00", "100.00", "5", "5", "29.60"}, {"1,000.00", "100.00", "5", "6", "0.00"},
                 {"1,000.00", "100.00", "5", "7", "0.00"}});
    QTest::newRow("declining balance, a life of 1000 is not grouped")
        << "DoubleDecliningBalanceForm" << QStringList({"1000", "100", "1000", "1"}) << 0
        << Rows({{"1,000.00", "100.00", "1000", "1", "2.00"}});
    QTest::newRow("declining balance, salvage above cost")
        << "DoubleDecliningBalanceForm" << QStringList({"100", "1000", "2", "2"}) << 0 << column({"0.00", "0.00"});
    QTest::newRow("years' digits")
        << "SumOfTheYearDigitsDepreciationForm" << QStringList({"1000", "100", "4"}) << 0
        << Rows({{"1,000.00", "100.00", "4", "1", "360.00"}, {"1,000.00", "100.00", "4", "2", "270.00"},
                 {"1,000.00", "100.00", "4", "3", "180.00"}, {"1,000.00", "100.00", "4", "4", "90.00"}});
    QTest::newRow("future value, end of period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1000", "12", "100", "3"}) << 0
        << Rows({{"1,000.00", "12.00", "100.00", "1", "1,110.00"}, {"1,000.00", "12.00", "100.00", "2", "1,221.10"},
                 {"1,000.00", "12.00", "100.00", "3", "1,333.31"}});
    QTest::newRow("future value, start of period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1000", "12", "100", "3"}) << 1
        << column({"1,111.00", "1,223.11", "1,336.34"});
    QTest::newRow("future value, negative inputs printed as typed")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"-1000", "0", "-100", "1"}) << 0
        << Rows({{"-1,000.00", "0.00", "-100.00", "1", "-1,100.00"}});
    QTest::newRow("payment, end of period")
        << "MakingAnInvestmentOrPayingALoanForm" << QStringList({"1000", "12", "0", "12"}) << 0
        << column({"1,010.00", "507.51", "340.02", "256.28", "206.04", "172.55", "148.63", "130.69", "116.74",
                   "105.58", "96.45", "88.85"});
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
    QCOMPARE(rows.size(), expected.size());
    for (int row = 0; row < rows.size(); ++row) {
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
    QTest::newRow("straight line") << "StraightLineDepreciationForm" << QStringList({"1000", "100", "5"}) << 0 << 0
                                   << "Depreciation: 180 (Euro, Dollar, ...)";
    QTest::newRow("straight line, general format")
        << "StraightLineDepreciationForm" << QStringList({"1000", "0", "3"}) << 0 << 0
        << "Depreciation: 333.333333333333 (Euro, Dollar, ...)";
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
    QTest::newRow("periods, rate 0") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                     << QStringList({"1000", "0", "100", "5000"}) << 1 << 0
                                     << "The Number of Periods: 40.00 Months";
    QTest::newRow("periods, future value 0") << "TheNumberOfPeriodsOfAnInvestmentForm"
                                             << QStringList({"1000", "1", "100", "0"}) << 1 << 0
                                             << "The Number of Periods: -9.58 Months";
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
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->ResultLabel->text(), label);
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::invalidArgumentsResetTheLabelAndSaySo_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("good");
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<int>("rateUnit");
    QTest::addColumn<QString>("label");
    QTest::newRow("straight line, life 0") << "StraightLineDepreciationForm" << QStringList({"1000", "100", "5"})
                                           << QStringList({"1000", "100", "0"}) << 0
                                           << "Depreciation: ? (Euro, Dollar, ...)";
    QTest::newRow("periods, zero payment at rate 0")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "1", "100", "5000"})
        << QStringList({"1000", "0", "0", "5000"}) << 1 << "The Number of Periods: ?";
    QTest::newRow("periods, a rate of -100 % per period")
        << "TheNumberOfPeriodsOfAnInvestmentForm" << QStringList({"1000", "1", "100", "5000"})
        << QStringList({"1000", "-100", "100", "5000"}) << 1 << "The Number of Periods: ?";
}

void CalculatorFormsTest::invalidArgumentsResetTheLabelAndSaySo()
{
    QFETCH(QString, window);
    QFETCH(QStringList, good);
    QFETCH(QStringList, bad);
    QFETCH(int, rateUnit);
    QFETCH(QString, label);
    TCalculatorForm *form = Window(window);
    Fill(form, good, rateUnit);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QVERIFY(form->ResultLabel->text() != label);
    Fill(form, bad, rateUnit);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->ResultLabel->text(), label);
    QCOMPARE(prompt->Texts(), QStringList{"One of your arguments is wrong."});
}

void CalculatorFormsTest::tablesPrintThroughTheirReports_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts");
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
    QTest::newRow("compound factor passes 1e16 in a late period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "100", "0", "60"}) << 1
        << "One of your arguments is wrong.";
    QTest::newRow("future value at -100 % per period")
        << "TheFutureValueOfAnInvestmentForm" << QStringList({"1", "-100", "0", "3"}) << 1
        << "One of your arguments is wrong.";
    QTest::newRow("declining balance, period 0") << "DoubleDecliningBalanceForm"
                                                 << QStringList({"1000", "100", "5", "0"}) << 0 << "";
    QTest::newRow("years' digits, life 0") << "SumOfTheYearDigitsDepreciationForm"
                                           << QStringList({"1000", "100", "0"}) << 0 << "";
    QTest::newRow("future value, negative period") << "TheFutureValueOfAnInvestmentForm"
                                                   << QStringList({"1000", "12", "100", "-1"}) << 0 << "";
    QTest::newRow("payment, 0 periods") << "MakingAnInvestmentOrPayingALoanForm"
                                        << QStringList({"1000", "12", "0", "0"}) << 0 << "";
}

void CalculatorFormsTest::failedTablesPrintNothing()
{
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    QFETCH(int, rateUnit);
    QFETCH(QString, message);
    TCalculatorForm *form = Window(window);
    Fill(form, texts, rateUnit);
    QCOMPARE(Printed(form), QString());
    QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void CalculatorFormsTest::unknownReportPrintsNothingAndSaysNothing()
{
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
    const QString group = swiss.groupSeparator();
    QVERIFY2(group.contains(u'\'') || group.contains(QChar(0x2019)), qPrintable(group));
    TCalculatorForm *form = Window("DoubleDecliningBalanceForm");
    Fill(form, {"1000", "100", "5", "2"});
    QCOMPARE(TableOf("DoubleDecliningBalanceForm"),
             Rows({{"1" + group + "000.00", "100.00", "5", "1", "400.00"},
                   {"1" + group + "000.00", "100.00", "5", "2", "240.00"}}));
    const QString text = Printed(form);
    QVERIFY2(text.contains(QRegularExpression("1" + QRegularExpression::escape(group) + "000.00 +100.00 +5 +2 +240.00")),
             qPrintable(text));
    QVERIFY(prompt->requests.isEmpty());
}

void CalculatorFormsTest::helpShowsTheLastTextAndEmptiesOnClose()
{
    TCalculatorForm *decline = Window("DoubleDecliningBalanceForm");
    TCalculatorForm *future = Window("TheFutureValueOfAnInvestmentForm");
    QTest::mouseClick(decline->BitBtn3, Qt::LeftButton);
    QVERIFY(HintHelpForm->isVisible());
    QVERIFY(HintHelpForm->RichEdit1->toPlainText().startsWith("Double Declining Balance.\n\n"));
    QTest::mouseClick(future->BitBtn3, Qt::LeftButton);
    const QString text = HintHelpForm->RichEdit1->toPlainText();
    QVERIFY(text.startsWith("The Future Value of an Investment.\n\n"));
    for (const char *input : {"Loan Amount", "Periods", "Rate", "Payment", "Payment Time"})
        QVERIFY2(text.contains(input), input);
    HintHelpForm->close();
    QVERIFY(HintHelpForm->RichEdit1->toPlainText().isEmpty());

    // Only the declining-balance window's help button sums its help up in a tooltip.
    for (const char *input : {"Cost", "Salvage", "Life", "Period"})
        QVERIFY2(decline->BitBtn3->toolTip().contains(input), input);
    QVERIFY(future->BitBtn3->toolTip().isEmpty());
    QVERIFY(Window("StraightLineDepreciationForm")->BitBtn3->toolTip().isEmpty());
}

QTEST_MAIN(CalculatorFormsTest)
#include "CalculatorFormsTest.moc"
