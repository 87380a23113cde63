#pragma once

#include "calculator/QZFinanceFormUnit.h"

// A loan or a savings plan at a fixed rate with a fixed payment per period: its balance after
// each period, the periods it takes to reach a value, and the payment for each term.

class TTheFutureValueOfAnInvestmentForm : public TFinanceTableForm
{
    Q_OBJECT

public:
    explicit TTheFutureValueOfAnInvestmentForm(QWidget *parent = nullptr);

protected:
    long double Value(int period) const override;
};

class TTheNumberOfPeriodsOfAnInvestmentForm : public TCalculatorForm
{
    Q_OBJECT

public:
    explicit TTheNumberOfPeriodsOfAnInvestmentForm(QWidget *parent = nullptr);

protected:
    void Compute() override;
};

class TMakingAnInvestmentOrPayingALoanForm : public TFinanceTableForm
{
    Q_OBJECT

public:
    explicit TMakingAnInvestmentOrPayingALoanForm(QWidget *parent = nullptr);

protected:
    long double Value(int period) const override;
};

extern TTheFutureValueOfAnInvestmentForm *TheFutureValueOfAnInvestmentForm;
extern TTheNumberOfPeriodsOfAnInvestmentForm *TheNumberOfPeriodsOfAnInvestmentForm;
extern TMakingAnInvestmentOrPayingALoanForm *MakingAnInvestmentOrPayingALoanForm;
