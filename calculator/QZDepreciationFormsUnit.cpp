/*
 * Builds the three depreciation windows from shapes defined here. Double declining balance and sum
 * of the year digits are table windows that share TDepreciationTableForm. It holds the window's
 * finance function and, for each period, reads cost, salvage and life from Edit1 to Edit3 to make
 * one printed row. Straight line is a label window that computes once and shows its result. The
 * two table shapes differ in which edit counts the rows: the Period field for declining balance
 * and the Life field for year digits.
 */
#include "calculator/QZDepreciationFormsUnit.h"

#include "calculator/finance/Depreciation.h"
#include "foundation/QZStringUnit.h"

TDoubleDecliningBalanceForm *DoubleDecliningBalanceForm = nullptr;
TStraightLineDepreciationForm *StraightLineDepreciationForm = nullptr;
TSumOfTheYearDigitsDepreciationForm *SumOfTheYearDigitsDepreciationForm = nullptr;

namespace
{
using Kind = QZCalculatorShape::Kind;
// Shared unit hints for the right-hand column of the amount and count fields.
const QString money = "(Euro, Dollar, ...)";
const QString longCount = "(Years, Months, Weeks, Days)";
const QZCalculatorShape::Field costField{Kind::Amount, "Cost:", "Cost", money};
const QZCalculatorShape::Field salvageField{Kind::Amount, "Salvage:", "Salvage", money};

QZCalculatorShape DecliningBalance()
{
    QZCalculatorShape shape;
    shape.className = "TDoubleDecliningBalanceForm";
    shape.caption = "Double Declining Balance";
    shape.size = {343, 128};
    shape.fields = {costField, salvageField, {Kind::Integer, "Life:", "Life", longCount},
                    {Kind::Integer, "Period:", "Period", longCount}};
    shape.report = "DoubleDecliningBalance";
    shape.aliases = {"cost", "salvage", "life", "period", "depreciation"};
    // Edit4 is the Period field: a period of 3 prints the rows for periods 1 to 3.
    shape.countEdit = 4;
    // Inputs are cleared on create and on close only, with no reset on show.
    shape.onCreate = shape.onClose = QZCalculatorShape::Edits;
    shape.help = "Double Declining Balance.\n\n"
                 "A technique that computes the depreciating value of an asset, period by period: each period "
                 "takes twice the straight-line share of the value still left.\n\n"
                 "COST: the initial value of the item.\n\n"
                 "SALVAGE: the estimated value of the item once it has lost all its productive value.\n"
                 "Both are amounts of money.\n\n"
                 "LIFE: the length of the item's lifetime, for example in months for a car or in years for a "
                 "house.\n\n"
                 "PERIOD: the period for which the depreciation is computed; the table shows every period up "
                 "to it.";
    shape.helpTip = "Cost is the initial value of the item, Salvage its value once it has lost all its productive "
                    "value, Life the length of its lifetime and Period the period for which the depreciation "
                    "is computed.";
    return shape;
}

QZCalculatorShape StraightLine()
{
    QZCalculatorShape shape;
    shape.className = "TStraightLineDepreciationForm";
    shape.caption = "Straight Line Depreciation";
    shape.size = {364, 120};
    shape.fields = {costField, salvageField, {Kind::Integer, "Life:", "Life", longCount}};
    // A label window, so it has no report and no countEdit.
    shape.resultName = "Label4";
    shape.resultText = "Depreciation: ? (Euro, Dollar, ...)";
    // Both create and show clear the edits and put back "Depreciation: ?".
    shape.onCreate = shape.onShow = QZCalculatorShape::Edits | QZCalculatorShape::Result;
    shape.help = "Straight Line Depreciation.\n\n"
                 "Computes the depreciation of an item over one period of its life.\n\n"
                 "COST: the amount paid for the item.\n\n"
                 "LIFE: the number of periods during which the asset is useful, usually years.\n\n"
                 "SALVAGE: the scrap value of the item at the end of its LIFE.\n\n"
                 "Depreciation = (Cost - Salvage)/Life";
    return shape;
}

QZCalculatorShape SumOfTheYearDigits()
{
    QZCalculatorShape shape;
    shape.className = "TSumOfTheYearDigitsDepreciationForm";
    shape.caption = "Sum of the Year Or Month Digits Depreciation";
    shape.size = {343, 107};
    shape.fields = {costField, salvageField, {Kind::Integer, "Life:", "Life", "(Years, Months)"}};
    shape.report = "SumOfTheYearDigitsDepreciation";
    shape.aliases = {"cost", "salvage", "life", "year", "depreciation"};
    // Edit3 is the Life field, so a life of 4 prints years 1 to 4.
    shape.countEdit = 3;
    shape.onCreate = shape.onShow = QZCalculatorShape::Edits;
    shape.help = "Sum of the Year Or Month Digits Depreciation.\n\n"
                 "Another depreciation technique, based on the sum of the years (or months) of the item's "
                 "life: the earlier a year, the larger its share.\n\n"
                 "COST: the value of the item when new.\n\n"
                 "SALVAGE: the value of the item at the end of its useful life.\n\n"
                 "LIFE: the number of years of useful life.";
    return shape;
}
}

// The given function is stored and called once per row.
TDepreciationTableForm::TDepreciationTableForm(QZCalculatorShape window, Method method, QWidget *parent)
    : TCalculatorTableForm(std::move(window), parent), depreciation(method)
{
}

QVariantList TDepreciationTableForm::Row(int period) const
{
    // Read again for every row, so the first four texts are the same in each row of one table.
    const long double cost = Amount(1), salvage = Amount(2);
    const int life = Integer(3);
    // Finite raises on a non-finite depreciation, and since the table is built whole before
    // printing, none of it prints.
    return {QZString::AmountText(cost), QZString::AmountText(salvage), QZString::PlainCountText(life),
            QZString::DecimalIntegerText(period), QZString::AmountText(Finite(depreciation(cost, salvage, life, period)))};
}

TDoubleDecliningBalanceForm::TDoubleDecliningBalanceForm(QWidget *parent)
    : TDepreciationTableForm(DecliningBalance(), Finance::DDBDepreciation, parent)
{
}

TStraightLineDepreciationForm::TStraightLineDepreciationForm(QWidget *parent)
    : TCalculatorForm(StraightLine(), parent)
{
}

void TStraightLineDepreciationForm::Compute()
{
    // By the help's formula, a cost of 1000, a salvage of 100 and a life of 3 give 300 per period.
    const long double depreciation = Finance::SLNDepreciation(Amount(1), Amount(2), Integer(3));
    ShowResult("Depreciation: " + QZString::GeneralText(Finite(depreciation)) + " (Euro, Dollar, ...)");
}

TSumOfTheYearDigitsDepreciationForm::TSumOfTheYearDigitsDepreciationForm(QWidget *parent)
    : TDepreciationTableForm(SumOfTheYearDigits(), Finance::SOYDDepreciation, parent)
{
}
