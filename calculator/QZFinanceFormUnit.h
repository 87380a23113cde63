#pragma once

#include "calculator/QZCalculatorFormUnit.h"

// What the finance calculators share: their common inputs, the closing paragraphs of their
// help and the form of their tables.
namespace QZFinanceFields
{
extern const QString Money;     // the unit hint of an amount
extern const QZCalculatorShape::Field Loan;
extern const QZCalculatorShape::Field Payment;
extern const QZCalculatorShape::Field FutureValue;
extern const QZCalculatorShape::Field PaymentTime;
extern const QZCalculatorShape::Field Periods;   // "No. of Periods"
// The edits empty and the combos at their first item.
inline constexpr int ResetAll = QZCalculatorShape::Edits | QZCalculatorShape::Combos;
// The closing paragraphs of every finance calculator's help.
extern const QString HelpTail;
}

// A finance table: the three amounts of its first edits as typed, the period and the value
// that the calculator's function gives for it.
class TFinanceTableForm : public TCalculatorTableForm
{
    Q_OBJECT

protected:
    using TCalculatorTableForm::TCalculatorTableForm;
    QVariantList Row(int period) const override;
    virtual long double Value(int period) const = 0;
};
