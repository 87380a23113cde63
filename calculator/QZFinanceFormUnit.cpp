/*
 * Defines the inputs, the unit hint and the help paragraphs that the finance calculators share.
 * Also builds the row that every finance table prints: the first three amounts, the period and the
 * value the subclass computes for it.
 */
#include "calculator/QZFinanceFormUnit.h"

#include "foundation/QZStringUnit.h"

namespace QZFinanceFields
{
using Kind = QZCalculatorShape::Kind;

// Used as the hint of the Loan, Payment and FutureValue fields.
const QString Money = "(Euro, Dollar, ...)";
const QZCalculatorShape::Field Loan{Kind::Amount, "Loan Amount:", "Loan Amount", Money};
const QZCalculatorShape::Field Payment{Kind::Amount, "Payment:", "Payment", Money};
const QZCalculatorShape::Field FutureValue{Kind::Amount, "Future Value:", "Future Value", Money};
// The payment-time combo has a label but no name and no hint.
const QZCalculatorShape::Field PaymentTime{Kind::PaymentTime, "Payment Time", "", ""};
const QZCalculatorShape::Field Periods{Kind::Integer, "No. of Periods:", "No. of Periods", "(Years, Months)"};

// Appended after each calculator's own opening paragraphs.
const QString HelpTail =
    "Take a savings account as the example.\n\n"
    "Loan Amount: the money at the start. Its sign depends on the customer's position: money the customer "
    "pays in and money he receives have opposite signs.\n\n"
    "Periods: the number of periods of one full cycle of the loan or investment, for example the 12 months "
    "of a year.\n\n"
    "Rate: the interest rate, a fixed percentage applied during the whole life of the loan or investment.\n\n"
    "Payment: the amount paid in every period.\n\n"
    "Payment Time: whether each payment is made at the beginning or at the end of the period.";
}

// Value is the subclass's function, called once for each period the table lists. Its result passes
// through Finite before it is formatted.
QVariantList TFinanceTableForm::Row(int period) const
{
    // The rate among them prints as the percentage typed, before the rate-unit rule.
    return {QZString::AmountText(Amount(1)), QZString::AmountText(Amount(2)), QZString::AmountText(Amount(3)),
            QZString::GroupedCountText(period), QZString::AmountText(Finite(Value(period)))};
}
