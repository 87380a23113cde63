/*
 * Defines three investment calculators, each built from a shape that fixes its caption, size,
 * fields, report, aliases and reset rules. The future-value and payment forms are tables: each row
 * calls Value, which passes the typed amounts, the rate per period and the payment time to a
 * time-value function. The number-of-periods form computes a single result in Compute and writes
 * it to its result label. Amounts are numbered by edit, so a combo field takes no number.
 */
#include "calculator/QZInvestmentFormsUnit.h"

#include "calculator/QZFinanceFormUnit.h"
#include "calculator/finance/TimeValue.h"
#include "foundation/QZStringUnit.h"

TTheFutureValueOfAnInvestmentForm *TheFutureValueOfAnInvestmentForm = nullptr;
TTheNumberOfPeriodsOfAnInvestmentForm *TheNumberOfPeriodsOfAnInvestmentForm = nullptr;
TMakingAnInvestmentOrPayingALoanForm *MakingAnInvestmentOrPayingALoanForm = nullptr;

namespace
{
using Kind = QZCalculatorShape::Kind;
using namespace QZFinanceFields;

QZCalculatorShape FutureValueShape()
{
    QZCalculatorShape shape;
    shape.className = "TTheFutureValueOfAnInvestmentForm";
    shape.caption = "The Future Value of an Investment";
    shape.size = {349, 152};
    // Fields in edit order: loan 1, rate 2, payment 3, period 4. countEdit 4 names the Period
    // edit.
    shape.fields = {Loan, {Kind::Rate, "Rate:", "Rate", ""}, Payment,
                    {Kind::Integer, "Period:", "Period", "(Years, Months)"}, PaymentTime};
    shape.report = "TheFutureValueOfAnInvestment";
    // The five aliases follow the five columns Row returns; the last one names the computed value.
    shape.aliases = {"loan", "rate", "payment", "period", "future_value"};
    shape.countEdit = 4;
    // Edits and combos are reset on create and close, and only the combos on show.
    shape.onCreate = shape.onClose = ResetAll;
    shape.onShow = QZCalculatorShape::Combos;
    shape.help = "The Future Value of an Investment.\n\n" + HelpTail;
    return shape;
}

QZCalculatorShape NumberOfPeriodsShape()
{
    QZCalculatorShape shape;
    shape.className = "TTheNumberOfPeriodsOfAnInvestmentForm";
    shape.caption = "The Number of Periods of an Investment";
    shape.size = {349, 168};
    // The payment-time combo takes no edit number, so the future value is Edit4, read as
    // Amount(4).
    shape.fields = {Loan, {Kind::Rate, "Interest Rate:", "Rate", ""}, Payment, PaymentTime, FutureValue};
    shape.resultName = "Label5";
    shape.resultText = "The Number of Periods: ?";
    shape.onCreate = shape.onClose = ResetAll;
    // On show the result label is reset as well, along with the edits and combos.
    shape.onShow = ResetAll | QZCalculatorShape::Result;
    shape.help = "The Number of Periods of an Investment.\n\n"
                 "Computes the number of periodic payments of an investment.\n\n" + HelpTail;
    return shape;
}

QZCalculatorShape PaymentShape()
{
    QZCalculatorShape shape;
    shape.className = "TMakingAnInvestmentOrPayingALoanForm";
    shape.caption = "Making an Investment or Paying a Loan";
    shape.size = {349, 148};
    // Edits: loan 1, rate 2, future value 3, number of periods 4.
    shape.fields = {Loan, {Kind::Rate, "Interest Rate:", "Rate", ""}, FutureValue, Periods, PaymentTime};
    shape.report = "MakingAnInvestmentOrPayingALoan";
    shape.aliases = {"loan", "rate", "future_value", "period", "payment"};
    shape.countEdit = 4;
    // All three events reset both the edits and the combos.
    shape.onCreate = shape.onShow = shape.onClose = ResetAll;
    shape.help = "Making an Investment or Paying a Loan.\n\n"
                 "Computes the regular payment of an investment.\n\n" + HelpTail;
    return shape;
}
}

TTheFutureValueOfAnInvestmentForm::TTheFutureValueOfAnInvestmentForm(QWidget *parent)
    : TFinanceTableForm(FutureValueShape(), parent)
{
}

long double TTheFutureValueOfAnInvestmentForm::Value(int period) const
{
    // Edit1 the loan, Edit2 the rate, Edit3 the payment.
    return Finance::FutureValue(RatePerPeriod(Amount(2)), period, -Amount(3), -Amount(1), PaymentTime());
}

TTheNumberOfPeriodsOfAnInvestmentForm::TTheNumberOfPeriodsOfAnInvestmentForm(QWidget *parent)
    : TCalculatorForm(NumberOfPeriodsShape(), parent)
{
}

void TTheNumberOfPeriodsOfAnInvestmentForm::Compute()
{
    const long double periods =
        Finance::NumberOfPeriods(RatePerPeriod(Amount(2)), -Amount(3), -Amount(1), Amount(4), PaymentTime());
    // Both rate units give a monthly rate per period, so the count is of months.
    ShowResult("The Number of Periods: " + QZString::AmountText(Finite(periods)) + " Months");
}

TMakingAnInvestmentOrPayingALoanForm::TMakingAnInvestmentOrPayingALoanForm(QWidget *parent)
    : TFinanceTableForm(PaymentShape(), parent)
{
}

long double TMakingAnInvestmentOrPayingALoanForm::Value(int period) const
{
    // Edit1 the loan, Edit2 the rate, Edit3 the future value.
    return Finance::Payment(RatePerPeriod(Amount(2)), period, -Amount(1), Amount(3), PaymentTime());
}
