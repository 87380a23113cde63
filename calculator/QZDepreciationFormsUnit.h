#pragma once

#include "calculator/QZCalculatorFormUnit.h"

// The depreciation of an asset by three methods: a table by period, one value, a table by year.

// A table of cost, salvage, life, the period's number and its depreciation by one method.
class TDepreciationTableForm : public TCalculatorTableForm
{
    Q_OBJECT

protected:
    using Method = long double (*)(long double cost, long double salvage, int life, int period);
    TDepreciationTableForm(QZCalculatorShape window, Method method, QWidget *parent);
    QVariantList Row(int period) const override;

private:
    Method depreciation;
};

class TDoubleDecliningBalanceForm : public TDepreciationTableForm
{
    Q_OBJECT

public:
    explicit TDoubleDecliningBalanceForm(QWidget *parent = nullptr);
};

class TStraightLineDepreciationForm : public TCalculatorForm
{
    Q_OBJECT

public:
    explicit TStraightLineDepreciationForm(QWidget *parent = nullptr);

protected:
    void Compute() override;
};

class TSumOfTheYearDigitsDepreciationForm : public TDepreciationTableForm
{
    Q_OBJECT

public:
    explicit TSumOfTheYearDigitsDepreciationForm(QWidget *parent = nullptr);
};

extern TDoubleDecliningBalanceForm *DoubleDecliningBalanceForm;
extern TStraightLineDepreciationForm *StraightLineDepreciationForm;
extern TSumOfTheYearDigitsDepreciationForm *SumOfTheYearDigitsDepreciationForm;
