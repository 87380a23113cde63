#include "calculator/QZInvestmentFormsUnit.h"

#include "calculator/finance/TimeValue.h"
#include "foundation/QZStringUnit.h"

TTheFutureValueOfAnInvestmentForm *TheFutureValueOfAnInvestmentForm = nullptr;
TTheNumberOfPeriodsOfAnInvestmentForm *TheNumberOfPeriodsOfAnInvestmentForm = nullptr;
TMakingAnInvestmentOrPayingALoanForm *MakingAnInvestmentOrPayingALoanForm = nullptr;

namespace
{
using Kind = QZCalculatorShape::Kind;
using Field = QZCalculatorShape::Field;
const QString money = "(Euro, Dollar, ...)";
const Field loanField{Kind::Amount, "Loan Amount:", "Loan Amount", money};
const Field paymentField{Kind::Amount, "Payment:", "Payment", money};
const Field futureValueField{Kind::Amount, "Future Value:", "Future Value", money};
const Field paymentTimeField{Kind::PaymentTime, "Payment Time", "", ""};
const int resetAll = QZCalculatorShape::Edits | QZCalculatorShape::Combos;

// The closing paragraphs of every finance calculator's help.
const QString financeTail =
    "Take a savings account as the example.\n\n"
    "Loan Amount: the money at the start. Its sign depends on the customer's position: money the customer "
    "pays in and money he receives have opposite signs.\n\n"
    "Periods: the number of periods of one full cycle of the loan or investment, for example the 12 months "
    "of a year.\n\n"
    "Rate: the interest rate, a fixed percentage applied during the whole life of the loan or investment.\n\n"
    "Payment: the amount paid in every period.\n\n"
    "Payment Time: whether each payment is made at the beginning or at the end of the period.";

QZCalculatorShape FutureValueShape()
{
    QZCalculatorShape shape;
    shape.className = "TTheFutureValueOfAnInvestmentForm";
    shape.objectName = "TheFutureValueOfAnInvestmentForm";
    shape.caption = "The Future Value of an Investment";
    shape.size = {349, 152};
    shape.fields = {loanField, {Kind::Rate, "Rate:", "Rate", ""}, paymentField,
                    {Kind::Integer, "Period:", "Period", "(Years, Months)"}, paymentTimeField};
    shape.report = "TheFutureValueOfAnInvestment";
    shape.aliases = {"loan", "rate", "payment", "period", "future_value"};
    shape.countEdit = 4;
    shape.onCreate = shape.onClose = resetAll;
    shape.onShow = QZCalculatorShape::Combos;
    shape.help = "The Future Value of an Investment.\n\n" + financeTail;
    return shape;
}

QZCalculatorShape NumberOfPeriodsShape()
{
    QZCalculatorShape shape;
    shape.className = "TTheNumberOfPeriodsOfAnInvestmentForm";
    shape.objectName = "TheNumberOfPeriodsOfAnInvestmentForm";
    shape.caption = "The Number of Periods of an Investment";
    shape.size = {349, 168};
    shape.fields = {loanField, {Kind::Rate, "Interest Rate:", "Rate", ""}, paymentField, paymentTimeField,
                    futureValueField};
    shape.resultName = "Label5";
    shape.resultText = "The Number of Periods: ?";
    shape.onCreate = shape.onClose = resetAll;
    shape.onShow = resetAll | QZCalculatorShape::Result;
    shape.help = "The Number of Periods of an Investment.\n\n"
                 "Computes the number of periodic payments of an investment.\n\n" + financeTail;
    return shape;
}

QZCalculatorShape PaymentShape()
{
    QZCalculatorShape shape;
    shape.className = "TMakingAnInvestmentOrPayingALoanForm";
    shape.objectName = "MakingAnInvestmentOrPayingALoanForm";
    shape.caption = "Making an Investment or Paying a Loan";
    shape.size = {349, 148};
    shape.fields = {loanField, {Kind::Rate, "Interest Rate:", "Rate", ""}, futureValueField,
                    {Kind::Integer, "No. of Periods:", "No. of Periods", "(Years, Months)"}, paymentTimeField};
    shape.report = "MakingAnInvestmentOrPayingALoan";
    shape.aliases = {"loan", "rate", "future_value", "period", "payment"};
    shape.countEdit = 4;
    shape.onCreate = shape.onShow = shape.onClose = resetAll;
    shape.help = "Making an Investment or Paying a Loan.\n\n"
                 "Computes the regular payment of an investment.\n\n" + financeTail;
    return shape;
}
}

TTheFutureValueOfAnInvestmentForm::TTheFutureValueOfAnInvestmentForm(QWidget *parent)
    : TCalculatorTableForm(FutureValueShape(), parent)
{
}

QVariantList TTheFutureValueOfAnInvestmentForm::Row(int period) const
{
    const long double loan = Amount(1), rate = Amount(2), payment = Amount(3);
    const long double value = Finance::FutureValue(RatePerPeriod(rate), period, -payment, -loan, PaymentTime());
    return {QZString::AmountText(loan), QZString::AmountText(rate), QZString::AmountText(payment),
            QZString::GroupedCountText(period), QZString::AmountText(value)};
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
    ShowResult("The Number of Periods: " + QZString::AmountText(periods) + " Months");
}

TMakingAnInvestmentOrPayingALoanForm::TMakingAnInvestmentOrPayingALoanForm(QWidget *parent)
    : TCalculatorTableForm(PaymentShape(), parent)
{
}

QVariantList TMakingAnInvestmentOrPayingALoanForm::Row(int period) const
{
    const long double loan = Amount(1), rate = Amount(2), futureValue = Amount(3);
    const long double payment = Finance::Payment(RatePerPeriod(rate), period, -loan, futureValue, PaymentTime());
    return {QZString::AmountText(loan), QZString::AmountText(rate), QZString::AmountText(futureValue),
            QZString::GroupedCountText(period), QZString::AmountText(payment)};
}
