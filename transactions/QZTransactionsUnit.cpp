/*
 * Plugs the transactions and contracts controllers into the main program. RegisterTransactions
 * puts the transactions controller and a small adapter behind the two link interfaces and
 * registers the subsystem's dialogs by number. It also registers tab callbacks and two wiring
 * callbacks, "transactions" and "contracts". The wiring callbacks connect the main window's
 * buttons, menu entries and tree view to controller methods. They dereference the MainForm,
 * mainFormTransactions and mainFormContracts globals as soon as they run, so those must exist by
 * then. Most handlers pass straight to one controller method, and many buttons share their method
 * with a popup menu entry.
 */
#include "transactions/QZTransactionsUnit.h"

#include "calculator/QZEquationsLinkUnit.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeReadingUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/ConfirmationUnit.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/QZMainFormContractsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

namespace
{
// A main window handler that only calls the controller's operation.
template <typename Sender, typename Signal, typename Controller>
void Forward(Sender *sender, Signal signal, Controller *controller, void (Controller::*operation)())
{
    // The main window is the connection's context, so the handler goes away with it; the
    // controller and the member pointer are copied into the lambda.
    QObject::connect(sender, signal, MainForm, [controller, operation] { (controller->*operation)(); });
}

// What the equation dialogs reach of the tab.
class QZEquationServices : public QZEquationsLink
{
public:
    // Each override passes straight to the transactions controller, which is looked up through the
    // mainFormTransactions global on every call.
    void FillListView7() override { mainFormTransactions->FillListView7(); }
    std::optional<bool> IsProdPriceSet(int productId) override { return mainFormTransactions->IsProdPriceSet(productId); }
    std::optional<double> GetCurrentProductPrice() override { return mainFormTransactions->GetCurrentProductPrice(); }
};
}

void RegisterTransactions()
{
    // Static, so the pointer handed to QZEquationsLink::Replace stays valid for the rest of the
    // program.
    static QZEquationServices equationServices;
    // The link receives the controller pointer as it is at this moment, so mainFormTransactions
    // must already be set when this runs; the same holds for each dialog pointer passed to
    // RegisterForm.
    QZTransactionsLink::Replace(mainFormTransactions);
    QZSubsystems::RegisterForm(12, TaxesForm);
    QZSubsystems::RegisterForm(13, AssignContToTransForm);
    QZEquationsLink::Replace(&equationServices);
    // The tab callbacks are stored lambdas, so the controller is looked up only when the tab is
    // initialised or read again, not here.
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Transactions, [] { mainFormTransactions->InitTransactions(); });
    QZSubsystems::RegisterTabReading(QZSubsystems::Tab::Transactions, [] { mainFormTransactions->ReadTabAgain(); });
    QZSubsystems::RegisterForm(32, DeactivatedTransactionsForm);
    QZSubsystems::RegisterForm(33, TransactionDetailsForm);
    QZSubsystems::RegisterForm(34, ExecutedTransactionsForm);
    QZSubsystems::RegisterForm(40, ConfirmationForm);
    // The Contracts tab gets only an initialisation callback, with no rereading callback.
    QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Contracts, [] { mainFormContracts->InitContracts(); });
    QZSubsystems::RegisterWiring("transactions", [] {
        // Both pointers are read once, when the wiring runs, and are copied into every handler
        // below.
        TMainForm *form = MainForm;
        QZMainFormTransactions *controller = mainFormTransactions;
        // currentItemChanged also carries the previous item; only the new one is passed on.
        QObject::connect(form->TreeView2, &QTreeWidget::currentItemChanged, form,
                         [controller](QTreeWidgetItem *node) { controller->TreeView2Change(node); });
        // The drop position reaches the controller split into its x and y coordinates.
        QObject::connect(form->TreeView2, &QZTreeView::Dropped, form,
                         [controller](const QPoint &point) { controller->TreeView2DragDrop(point.x(), point.y()); });
        // Refreshing from the tree's popup reruns the whole tab initialisation.
        QObject::connect(form->PMTV2Refresh, &QAction::triggered, form, [controller] { controller->InitTransactions(); });
        QZTreeReading::Watch(form->TreeView2, form->PageControl1, form->TabSheet3,
                             [controller] { controller->EnsureTree(); });
        QObject::connect(form->BitBtn20, &QPushButton::clicked, form, [controller] { controller->AbortTransaction(); });
        QObject::connect(form->BitBtn22, &QPushButton::clicked, form, [controller] { controller->OpenTransaction(); });
        QObject::connect(form->BitBtn21, &QPushButton::clicked, form, [controller] {
            // Unlike its two neighbours, finalising runs under QZGuard with the main window's
            // handler name.
            QZGuard::RunVoid("TMainForm::BitBtn21Click", [controller] { controller->FinalizeTransaction(); });
        });
        const QList<QAction *> types{form->PMTV2Seller, form->PMTV2Buyer, form->PMTV2OfferForRent, form->PMTV2AskToRent};
        // The list position is the type passed on: Seller gives 0, Buyer 1, Offer For Rent 2 and
        // Ask To Rent 3.
        for (int type = 0; type < types.size(); ++type)
            QObject::connect(types.at(type), &QAction::triggered, form,
                             [controller, type] { controller->SetProductType(type); });
        // ListView2 shows the main product, ListView3 the second one.
        struct ProductEntries
        {
            QAction *details, *owner, *printProduct, *printAgent;
            // Points at the controller member that holds this list's product id, so one loop wires
            // both lists.
            int QZMainFormTransactions::*id;
        };
        for (const ProductEntries &entries :
             {ProductEntries{form->PMLV2ProductDetails, form->PMLV2OwnerDetails, form->PMLV2PrintProductDetails,
                             form->PMLV2PrintAgentDetails, &QZMainFormTransactions::mainId},
              ProductEntries{form->PMLV3ProductDetails, form->PMLV3OwnerDetails, form->PMLV3PrintProductDetails,
                             form->PMLV3PrintAgentDetails, &QZMainFormTransactions::secondId}}) {
            // Only the member pointer is copied. Each handler dereferences it on the controller
            // when triggered, so it uses the id current at click time rather than at wiring time.
            const auto id = entries.id;
            QObject::connect(entries.details, &QAction::triggered, form,
                             [controller, id] { controller->ShowProductDetails(controller->*id); });
            QObject::connect(entries.owner, &QAction::triggered, form,
                             [controller, id] { controller->ShowOwnerDetails(controller->*id); });
            QObject::connect(entries.printProduct, &QAction::triggered, form, [controller, id] {
                QZRecordsLink::Current().PrintProductDetails(controller->*id, false, 0);
            });
            QObject::connect(entries.printAgent, &QAction::triggered, form, [controller, id] {
                // Printing the owner is skipped when GetAgentId yields no agent for the product.
                if (const std::optional<int> agent = controller->GetAgentId(controller->*id))
                    QZRecordsLink::Current().PrintAgentDetails(*agent);
            });
        }
        // The Transaction Details page; Enter in ComboBox2 and Delete in ListView5 reach its buttons.
        Forward(form->BitBtn26, &QPushButton::clicked, controller, &QZMainFormTransactions::DeleteTransTaxes);
        // Each button below and its popup entry reach the same controller method, such as BitBtn26
        // and PMLV5Delete both deleting the transaction's taxes.
        Forward(form->PMLV5Delete, &QAction::triggered, controller, &QZMainFormTransactions::DeleteTransTaxes);
        Forward(form->BitBtn27, &QPushButton::clicked, controller, &QZMainFormTransactions::AddNewTax);
        Forward(form->PMLV5Add, &QAction::triggered, controller, &QZMainFormTransactions::AddNewTax);
        Forward(form->BitBtn28, &QPushButton::clicked, controller, &QZMainFormTransactions::SaveTransactionDetails);
        Forward(form->BitBtn23, &QPushButton::clicked, controller, &QZMainFormTransactions::ShowAssignContToTransForm);
        Forward(form->PMLV4Assign, &QAction::triggered, controller, &QZMainFormTransactions::ShowAssignContToTransForm);
        Forward(form->BitBtn24, &QPushButton::clicked, controller, &QZMainFormTransactions::DeleteTransContracts);
        Forward(form->PMLV4Delete, &QAction::triggered, controller, &QZMainFormTransactions::DeleteTransContracts);
        // A dialog made at start-up, shown modally by a handler of the main window.
        const auto showModal = []<typename Dialog>(const QString &handler, Dialog *const &dialog) {
            return [handler, &dialog] { QZGuard::RunVoid("TMainForm::" + handler, [&dialog] { dialog->exec(); }); };
        };
        QObject::connect(form->BitBtn25, &QPushButton::clicked, form, showModal("BitBtn25Click", TaxesForm));
        QObject::connect(form->PMLV5EditTaxes, &QAction::triggered, form, showModal("PMLV5EditTaxesClick", TaxesForm));
        QObject::connect(form->MMEditTaxes, &QAction::triggered, form, showModal("MMEditTaxesClick", TaxesForm));
        // The Calculator page's equation list; its "Add" belongs to the calculator.
        struct EquationCommand
        {
            QPushButton *button;
            QAction *entry;
            void (QZMainFormTransactions::*operation)();
        };
        for (const EquationCommand &command :
             {EquationCommand{form->BitBtn33, form->PMLV7Compute, &QZMainFormTransactions::ShowEqRequestVariableValForm},
              EquationCommand{form->BitBtn35, form->PMLV7Edit, &QZMainFormTransactions::ShowAddEquationForm},
              EquationCommand{form->BitBtn34, form->PMLV7Delete, &QZMainFormTransactions::DeleteSelectedEq}}) {
            // One lambda per command serves both the button and its menu entry; the member pointer
            // is copied into it.
            const auto run = [controller, operation = command.operation] { (controller->*operation)(); };
            QObject::connect(command.button, &QPushButton::clicked, form, run);
            QObject::connect(command.entry, &QAction::triggered, form, run);
        }
        // The "Possible Offers" page.
        Forward(form->BitBtn29, &QPushButton::clicked, controller, &QZMainFormTransactions::CheckAllFields);
        Forward(form->BitBtn30, &QPushButton::clicked, controller, &QZMainFormTransactions::UncheckAllFields);
        Forward(form->BitBtn31, &QPushButton::clicked, controller, &QZMainFormTransactions::EmptyTabPossibleOffers);
        Forward(form->BitBtn32, &QPushButton::clicked, controller, &QZMainFormTransactions::FindPossibleOffers);
        // The "Finalized Transactions" page and the two dialogs of finalized transactions.
        Forward(form->PMLV9Refresh, &QAction::triggered, controller, &QZMainFormTransactions::FillListView9);
        Forward(form->BitBtn52, &QPushButton::clicked, controller, &QZMainFormTransactions::DeactivateCurrentTrs);
        Forward(form->PMLV9Deactivate, &QAction::triggered, controller, &QZMainFormTransactions::DeactivateCurrentTrs);
        Forward(form->BitBtn53, &QPushButton::clicked, controller, &QZMainFormTransactions::ShowTransactionDetailsForm);
        Forward(form->PMLV9Details, &QAction::triggered, controller, &QZMainFormTransactions::ShowTransactionDetailsForm);
        QObject::connect(form->MMDeactivatedTransactions, &QAction::triggered, form,
                         showModal("MMDeactivatedTransactionsClick", DeactivatedTransactionsForm));
        QObject::connect(form->MMExecutedTransactions, &QAction::triggered, form,
                         showModal("MMExecutedTransactionsClick", ExecutedTransactionsForm));
        // The confirmation dialog's mode is set to 1 on every opening, before it is shown modally.
        QObject::connect(form->MMFinalizedTransactions, &QAction::triggered, form, [] {
            ConfirmationForm->mode = 1;
            ConfirmationForm->exec();
        });
    });
    QZSubsystems::RegisterWiring("contracts", [] {
        TMainForm *form = MainForm;
        QZMainFormContracts *controller = mainFormContracts;
        Forward(form->PMLV8Refresh, &QAction::triggered, controller, &QZMainFormContracts::InitList);
        Forward(form->BitBtn39, &QPushButton::clicked, controller, &QZMainFormContracts::AddContracts);
        Forward(form->PMLV8AddContract, &QAction::triggered, controller, &QZMainFormContracts::AddContracts);
        Forward(form->BitBtn38, &QPushButton::clicked, controller, &QZMainFormContracts::SaveContracts);
        Forward(form->PMLV8SaveContract, &QAction::triggered, controller, &QZMainFormContracts::SaveContracts);
        Forward(form->BitBtn37, &QPushButton::clicked, controller, &QZMainFormContracts::DeleteContracts);
        Forward(form->PMLV8DeleteContract, &QAction::triggered, controller, &QZMainFormContracts::DeleteContracts);
        // The hidden entries that open and print contract documents; "OpenWith" does nothing.
        const auto editTemplates = [form, controller] { controller->EditContracts(form->ListView8); };
        QObject::connect(form->BitBtn54, &QPushButton::clicked, form, editTemplates);
        QObject::connect(form->PMLV8EditContract, &QAction::triggered, form, editTemplates);
        QObject::connect(form->PMLV4Edit, &QAction::triggered, form,
                         [form, controller] { controller->EditContracts(form->ListView4); });
        QObject::connect(form->PMLV4Print, &QAction::triggered, form, [form, controller] {
            // The current main and second product ids are read from the transactions controller at
            // the moment of printing.
            controller->PrintContracts(form->ListView4, false, mainFormTransactions->mainId,
                                       mainFormTransactions->secondId);
        });
        // The contracts controller's workers are ended when the application is about to quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, [controller] { controller->EndWorkers(); });
    });
}
