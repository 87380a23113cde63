#pragma once

#include "calculator/QZFinanceFormUnit.h"
#include "calculator/finance/Factors.h"

// A loan or an investment at a fixed rate with equal payments: what it is worth today period
// by period, how one period's payment splits into principal and interest, and the rate that
// makes the loan, its payments and a final value agree.

class TThePresentValueOfAnInvestmentForm : public TFinanceTableForm
{
    Q_OBJECT

public:
    explicit TThePresentValueOfAnInvestmentForm(QWidget *parent = nullptr);

protected:
    long double Value(int period) const override;
};

// One part of one period's payment: its period must not lie beyond the number of periods.
class TPaymentPartForm : public TCalculatorForm
{
    Q_OBJECT

protected:
    using Part = long double (*)(long double r, int p, int n, long double pv, long double fv,
                                 Finance::PaymentTime t);
    // The label reads head, the part, tail.
    TPaymentPartForm(QZCalculatorShape window, Part part, QString head, QString tail, QWidget *parent);
    bool CheckMore() override;
    void Compute() override;

private:
    Part partOf;
    QString labelHead, labelTail;
};

class TTheAmountPaidAsPrincipalForm : public TPaymentPartForm
{
    Q_OBJECT

public:
    explicit TTheAmountPaidAsPrincipalForm(QWidget *parent = nullptr);
};

class TTheAmountPaidAsInterestForm : public TPaymentPartForm
{
    Q_OBJECT

public:
    explicit TTheAmountPaidAsInterestForm(QWidget *parent = nullptr);
};

class TTheInterestRateForm : public TCalculatorForm
{
    Q_OBJECT

public:
    explicit TTheInterestRateForm(QWidget *parent = nullptr);

protected:
    void Compute() override;
};

extern TThePresentValueOfAnInvestmentForm *ThePresentValueOfAnInvestmentForm;
extern TTheAmountPaidAsPrincipalForm *TheAmountPaidAsPrincipalForm;
extern TTheAmountPaidAsInterestForm *TheAmountPaidAsInterestForm;
extern TTheInterestRateForm *TheInterestRateForm;
