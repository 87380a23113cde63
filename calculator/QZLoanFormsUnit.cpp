/*
 * Defines four loan calculators. The present-value form is a table whose rows call Value. The
 * principal and interest forms share TPaymentPartForm: it rejects a period past the number of
 * periods, then passes the inputs to the time-value function it was given. The interest-rate form
 * solves for the rate and shows it per month or per year, as the combo says. Each window's layout,
 * help and reset rules come from its shape function.
 */
#include "calculator/QZLoanFormsUnit.h"

#include "calculator/QZFinanceFormUnit.h"
#include "calculator/finance/InterestRate.h"
#include "calculator/finance/TimeValue.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"

#include <QComboBox>

TThePresentValueOfAnInvestmentForm *ThePresentValueOfAnInvestmentForm = nullptr;
TTheAmountPaidAsPrincipalForm *TheAmountPaidAsPrincipalForm = nullptr;
TTheAmountPaidAsInterestForm *TheAmountPaidAsInterestForm = nullptr;
TTheInterestRateForm *TheInterestRateForm = nullptr;

namespace
{
using Kind = QZCalculatorShape::Kind;
using namespace QZFinanceFields;

QZCalculatorShape PresentValueShape()
{
    QZCalculatorShape shape;
    shape.className = "TThePresentValueOfAnInvestmentForm";
    shape.caption = "The Present Value of an Investment";
    shape.size = {349, 148};
    // Edits: future value 1, payment 2, rate 3, number of periods 4. The aliases follow Row's
    // columns.
    shape.fields = {FutureValue, Payment, {Kind::Rate, "Rate:", "Rate", ""}, Periods, PaymentTime};
    shape.report = "ThePresentValueOfAnInvestment";
    shape.aliases = {"future_value", "payment", "rate", "period", "present_value"};
    shape.countEdit = 4;
    shape.onCreate = shape.onShow = shape.onClose = ResetAll;
    shape.help = "The Present Value of an Investment.\n\n"
                 "Computes what future investments are worth today.\n\n" + HelpTail;
    return shape;
}

// The principal and interest windows differ only in what they name and compute.
QZCalculatorShape PaymentPartShape(const QString &className, const QString &caption, const QString &resultText,
                                   const QString &about)
{
    QZCalculatorShape shape;
    shape.className = className;
    shape.caption = caption;
    shape.size = {352, 187};
    // Edits: loan 1, rate 2, future value 3, period 4, number of periods 5. CheckMore and Compute
    // read them by these numbers.
    shape.fields = {Loan, {Kind::Rate, "Interest Rate:", "Interest Rate", ""}, FutureValue,
                    {Kind::Integer, "Period:", "Period", "(Years, Months)"}, Periods,
                    {Kind::PaymentTime, "Payment Time:", "", ""}};
    shape.resultName = "Label10";
    shape.resultText = resultText;
    shape.onCreate = shape.onClose = ResetAll;
    shape.onShow = ResetAll | QZCalculatorShape::Result;
    // The help reads: the caption as its title, the given paragraph, then the shared tail.
    shape.help = caption + ".\n\n" + about + "\n\n" + HelpTail;
    return shape;
}

QZCalculatorShape InterestRateShape()
{
    QZCalculatorShape shape;
    shape.className = "TTheInterestRateForm";
    shape.caption = "The Interest Rate";
    shape.size = {359, 190};
    // Edits: loan 1, future value 2, payment 3, number of periods 4. The rate-unit and
    // payment-time fields are combos and take no edit number.
    shape.fields = {Loan, FutureValue, Payment, Periods, {Kind::RatePer, "Rate Per:", "", ""},
                    {Kind::PaymentTime, "Payment Time:", "", ""}};
    shape.resultName = "Label11";
    shape.resultText = "Interest Rate: ?";
    shape.onCreate = shape.onClose = ResetAll;
    shape.onShow = ResetAll | QZCalculatorShape::Result;
    shape.help = "The Interest Rate.\n\n"
                 "Computes the interest applied to a loan.\n\n" + HelpTail;
    return shape;
}
}

TThePresentValueOfAnInvestmentForm::TThePresentValueOfAnInvestmentForm(QWidget *parent)
    : TFinanceTableForm(PresentValueShape(), parent)
{
}

long double TThePresentValueOfAnInvestmentForm::Value(int period) const
{
    // Edit1 the future value, Edit2 the payment, Edit3 the rate.
    return Finance::PresentValue(RatePerPeriod(Amount(3)), period, -Amount(2), -Amount(1), PaymentTime());
}

TPaymentPartForm::TPaymentPartForm(QZCalculatorShape window, Part part, QString head, QString tail,
                                   QWidget *parent)
    : TCalculatorForm(std::move(window), parent), partOf(part), labelHead(std::move(head)), labelTail(std::move(tail))
{
}

bool TPaymentPartForm::CheckMore()
{
    // A period equal to the number of periods, the last one, is allowed.
    if (Integer(4) > Integer(5)) {
        Prompt::ShowMessage("The \"Period\" must be smaller than \"No. of Periods\".");
        return false;
    }
    return true;
}

void TPaymentPartForm::Compute()
{
    // The function receives the rate per period, the period, the number of periods, the negated
    // loan, the future value and the payment time.
    const long double value =
        partOf(RatePerPeriod(Amount(2)), Integer(4), Integer(5), -Amount(1), Amount(3), PaymentTime());
    // Both rate units give a monthly rate per period, so the amount is one month's.
    ShowResult(labelHead + QZString::AmountText(Finite(value)) + labelTail);
}

TTheAmountPaidAsPrincipalForm::TTheAmountPaidAsPrincipalForm(QWidget *parent)
    : TPaymentPartForm(PaymentPartShape("TTheAmountPaidAsPrincipalForm", "The Amount Paid as Principal",
                                        "Period Payment: ?",
                                        "Computes the part of a payment that goes to the balance of the loan."),
                       Finance::PeriodPayment, "Period Payment: ", " Months", parent)
{
}

TTheAmountPaidAsInterestForm::TTheAmountPaidAsInterestForm(QWidget *parent)
    : TPaymentPartForm(PaymentPartShape("TTheAmountPaidAsInterestForm", "The Amount Paid as Interest", "Payment: ?",
                                        "Computes the amount paid as interest on a loan."),
                       Finance::InterestPayment, "Payment: ", " (Euro, Dollar, ...) Per Month", parent)
{
}

TTheInterestRateForm::TTheInterestRateForm(QWidget *parent) : TCalculatorForm(InterestRateShape(), parent)
{
}

void TTheInterestRateForm::Compute()
{
    // The number of periods is Edit4. The payment is negated, while the loan and the future value
    // go in as typed.
    const long double rate = Finance::InterestRate(Integer(4), -Amount(3), Amount(1), Amount(2), PaymentTime());
    // The rate is taken as a fraction per period. When the unit is "Year", 0.005 is shown as 6%
    // (Per Year); otherwise it is shown as 0.5% (Per Month). The combo text is trimmed before the
    // exact comparison.
    if (QZString::Trim(ComboBox1->currentText()) == "Year")
        ShowResult("Interest Rate: " + QZString::AmountText(Finite(rate * 12 * 100)) + "% (Per Year)");
    else
        ShowResult("Interest Rate: " + QZString::AmountText(Finite(rate * 100)) + "% (Per Month)");
}
