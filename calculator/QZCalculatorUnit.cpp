/*
 * Joins the twelve calculator windows to the main program. Each window pointer is registered under
 * its number in the start-up's creation order, 19 to 30. A "calculator" wiring step then connects
 * each window's tab button and its menu entry so that either one opens the window modally. The
 * wiring dereferences MainForm and its buttons, so it has to run only once the main window exists.
 */
#include "calculator/QZCalculatorUnit.h"

#include "calculator/QZCashFlowFormsUnit.h"
#include "calculator/QZDepreciationFormsUnit.h"
#include "calculator/QZInvestmentFormsUnit.h"
#include "calculator/QZLoanFormsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSubsystemsUnit.h"

#include <QAction>
#include <QPushButton>

namespace
{
// The tab button and the menu entry of one calculator both show its window modally.
template <typename T>
void ShowsModally(QPushButton *button, QAction *entry, T *&form)
{
    // Captures the reference to the window pointer, not its value, so a click shows whichever
    // window the pointer holds at that moment; the window must exist by the first click.
    const auto show = [&form] { form->exec(); };
    // MainForm as the context object ties both connections to the main window's lifetime.
    QObject::connect(button, &QPushButton::clicked, MainForm, show);
    QObject::connect(entry, &QAction::triggered, MainForm, show);
}
}

void RegisterCalculator()
{
    QZSubsystems::RegisterForm(19, DoubleDecliningBalanceForm);
    QZSubsystems::RegisterForm(20, StraightLineDepreciationForm);
    QZSubsystems::RegisterForm(21, SumOfTheYearDigitsDepreciationForm);
    QZSubsystems::RegisterForm(22, TheFutureValueOfAnInvestmentForm);
    QZSubsystems::RegisterForm(23, TheNumberOfPeriodsOfAnInvestmentForm);
    QZSubsystems::RegisterForm(24, MakingAnInvestmentOrPayingALoanForm);
    QZSubsystems::RegisterForm(25, TheAmountPaidAsPrincipalForm);
    QZSubsystems::RegisterForm(26, ThePresentValueOfAnInvestmentForm);
    QZSubsystems::RegisterForm(27, TheAmountPaidAsInterestForm);
    QZSubsystems::RegisterForm(28, TheInterestRateForm);
    QZSubsystems::RegisterForm(29, TheInternalRateOfReturnForm);
    QZSubsystems::RegisterForm(30, TheNetPresentValueForm);
    // Deferred as a lambda: it reaches into MainForm, which this function itself never touches.
    QZSubsystems::RegisterWiring("calculator", [] {
        ShowsModally(MainForm->BitBtn40, MainForm->MMDoubleDecliningBalance, DoubleDecliningBalanceForm);
        ShowsModally(MainForm->BitBtn41, MainForm->MMStraightLineDepreciation, StraightLineDepreciationForm);
        ShowsModally(MainForm->BitBtn42, MainForm->MMSumOfTheYearOrMonthDigitsDepreciation,
                     SumOfTheYearDigitsDepreciationForm);
        ShowsModally(MainForm->BitBtn43, MainForm->MMTheFutureValueOfAnInvestment, TheFutureValueOfAnInvestmentForm);
        ShowsModally(MainForm->BitBtn44, MainForm->MMTheNumberOfPeriodsOfAnInvestment,
                     TheNumberOfPeriodsOfAnInvestmentForm);
        ShowsModally(MainForm->BitBtn45, MainForm->MMMakingAnInvestmentOrPayingALoan,
                     MakingAnInvestmentOrPayingALoanForm);
        ShowsModally(MainForm->BitBtn46, MainForm->MMTheAmountPaidAsPrincipal, TheAmountPaidAsPrincipalForm);
        ShowsModally(MainForm->BitBtn47, MainForm->MMThePresentValueOfAnInvestment,
                     ThePresentValueOfAnInvestmentForm);
        ShowsModally(MainForm->BitBtn48, MainForm->MMTheAmountPaidAsInterest, TheAmountPaidAsInterestForm);
        // No visible entry leads here: the button and the menu entry stay hidden.
        ShowsModally(MainForm->BitBtn49, MainForm->MMTheInterestRate, TheInterestRateForm);
        ShowsModally(MainForm->BitBtn50, MainForm->MMTheInternalRateOfReturn, TheInternalRateOfReturnForm);
        ShowsModally(MainForm->BitBtn51, MainForm->MMTheNetPresentValue, TheNetPresentValueForm);
    });
}
