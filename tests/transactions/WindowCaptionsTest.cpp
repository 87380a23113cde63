/*
 * Checks with QtTest that the captions of the listed dialogs show whole. The test case first makes
 * English the default locale, makes a program world logged in as user 1, adds one finalized
 * transaction of that user and keeps its id, and sets up scripted answers for prompts. The data
 * function adds one row per dialog, pairing a name with a factory that builds a fresh form. The
 * test function then runs the caption check once for each row. Cleanup drops the prompts and the
 * world and puts back the locale held since construction.
 */
#include "calculator/AddEquationUnit.h"
#include "calculator/EqRequestVariableValUnit.h"
#include "calculator/QZCashFlowFormsUnit.h"
#include "calculator/QZDepreciationFormsUnit.h"
#include "calculator/QZInvestmentFormsUnit.h"
#include "calculator/QZLoanFormsUnit.h"
#include "catalogue/AgentsUnit.h"
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/CatProdUnit.h"
#include "catalogue/PreviewImageUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/ListDetailsUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/support/CaptionRoom.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/ConfirmationUnit.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QLocale>
#include <QtTest>

#include <memory>

namespace
{
// A finalized transaction whose dates take the most room the date format gives them: the
// longest month name and a four-digit year.
int longestDates = 0;
}

// Every dialog of the subsystems shows each caption whole at its starting size, in the platform's
// font and in a larger one, also the captions it sets when shown, filled with their longest real
// values; the main window's own windows have their own test.
class WindowCaptionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Made after the world in initTestCase and dropped before it in cleanupTestCase.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Default-constructed with the test object, so it holds the default locale from before
    // initTestCase changes it; cleanupTestCase sets it back.
    QLocale saved;

private Q_SLOTS:
    void initTestCase()
    {
        // Month names in English, whose longest is "September".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<ProgramWorld>();
        // The seeded Administrator: the dialogs that fill themselves when shown find his rows.
        world->LogInAs(1);
        // The row is marked executed, belongs to agent 1 (the logged-in user, under his username)
        // and has its open and finalize dates at the same moment, so the details dialog fills both
        // date captions with their longest form.
        world->database.Exec("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                             "main_prod_name, second_prod_name, agent_username, transaction_type, executed, "
                             "open_date, finalize_date) VALUES (0, 0, 0, 0, 1, 'Main', 'Second', 'Administrator', 0, "
                             "1, '2026-09-30 23:59:59', '2026-09-30 23:59:59')");
        // MAX(id) taken right after the insert is the new row's id; the longest-dates factory
        // reads it only when called, after initTestCase has run.
        longestDates = world->database.Scalar("SELECT MAX(id) FROM transactions").toInt();
        // A dialog that asks or tells something while it fills is answered and goes on.
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void everyCaptionShowsWhole_data()
    {
        // The forms are built only when a factory is called, not while the table is made, which is
        // why the longest-dates factory can read longestDates.
        AddCaptionRows({
            {"agents", [] { return new TAgentsForm; }},
            {"categories and products", [] { return new TCatProdForm; }},
            {"category children", [] { return new TCatAssignChildrenForm; }},
            {"products to agents", [] { return new TAssignProductsToAgentsForm; }},
            {"products to categories", [] { return new TAssignProductsToCategoriesForm; }},
            {"image preview", [] { return new TPreviewImageForm; }},
            {"product rename", [] { return new TTransRenameProdForm; }},
            {"contact", [] { return new TContactDetailsForm; }},
            {"deactivated contacts", [] { return new TDeactivatedContactsForm; }},
            {"import", [] { return new TImportForm; }},
            {"list details", [] { return new TListDetailsForm; }},
            {"owner details", [] { return new TOwnerDetailsForm; }},
            {"product details", [] { return new TProductDetailsForm; }},
            {"product images", [] { return new TTransProdImagesForm; }},
            {"contracts to a transaction", [] { return new TAssignContToTransForm; }},
            {"confirmation", [] { return new TConfirmationForm; }},
            {"taxes", [] { return new TTaxesForm; }},
            {"deactivated finalized transactions", [] { return new TDeactivatedTransactionsForm; }},
            {"sub agents' finalized transactions", [] { return new TExecutedTransactionsForm; }},
            {"transaction details", [] { return new TTransactionDetailsForm; }},
            {"transaction details, longest dates",
             [] {
                 // Given the seeded row's id before it is shown, so the dialog fills from that row
                 // rather than from the id it was built with.
                 auto *form = new TTransactionDetailsForm;
                 form->transactionId = longestDates;
                 return form;
             }},
            // Its list shows the variable, "${PRODUCT_PRICE}", once shown.
            {"add equation", [] { return new TAddEquationForm; }},
            {"equation variable", [] { return new TEqRequestVariableValForm; }},
            {"internal rate of return", [] { return new TTheInternalRateOfReturnForm; }},
            {"net present value", [] { return new TTheNetPresentValueForm; }},
            {"double declining balance", [] { return new TDoubleDecliningBalanceForm; }},
            {"straight line", [] { return new TStraightLineDepreciationForm; }},
            {"sum of the years' digits", [] { return new TSumOfTheYearDigitsDepreciationForm; }},
            {"future value", [] { return new TTheFutureValueOfAnInvestmentForm; }},
            {"number of periods", [] { return new TTheNumberOfPeriodsOfAnInvestmentForm; }},
            {"investment or loan", [] { return new TMakingAnInvestmentOrPayingALoanForm; }},
            {"present value", [] { return new TThePresentValueOfAnInvestmentForm; }},
            {"paid as principal", [] { return new TTheAmountPaidAsPrincipalForm; }},
            {"paid as interest", [] { return new TTheAmountPaidAsInterestForm; }},
            {"interest rate", [] { return new TTheInterestRateForm; }},
        });
    }

    // QtTest calls this once for each row added by everyCaptionShowsWhole_data.
    void everyCaptionShowsWhole() { VerifyCaptionsWhole(); }

    void cleanupTestCase()
    {
        // The prompts go first, then the world: the reverse of the order initTestCase made them
        // in.
        prompt.reset();
        world.reset();
        QLocale::setDefault(saved);
    }
};

QTEST_MAIN(WindowCaptionsTest)
#include "WindowCaptionsTest.moc"
