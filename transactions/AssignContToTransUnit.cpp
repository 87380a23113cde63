/*
 * Lets the user copy contract templates into a transaction. QZShowModal stores the mode and
 * transaction id, then runs the dialog. The first non-spontaneous showing reads the main window's
 * opened transaction in mode 0 and fills the list with the templates. Assign or a double-click
 * runs AssignContracts, which checks the selection and the transaction, copies each selected
 * template through CopySelected (asking before it overwrites a name the transaction already has),
 * refreshes the window that showed the dialog and accepts. Every close passes through done, which
 * empties the dialog so the next showing starts from mode 0 and id 0.
 */
#include "transactions/AssignContToTransUnit.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZContractsStore.h"
#include "transactions/QZMainFormContractsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TAssignContToTransForm *AssignContToTransForm = nullptr;

namespace
{
const QString scope = "TAssignContToTransForm::";
// Passed to QZChange::Attempt as the text shown when a statement fails partway through the
// copying.
const QString partlyAssigned = "The chosen contracts may have been assigned only in part; the transaction's list "
                               "shows those that were.\n\nPlease assign the others again.";
// The template name's column; column 0 holds the Id.
constexpr int nameColumn = 1;
}

TAssignContToTransForm::TAssignContToTransForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "AssignContToTransForm", "Assign Contracts to a Transaction");

    ListView1 = new QZListView("ListView1", {{"Id", 50}, {"Contract Name", 450}}, true, this);
    BitBtn1 = new QPushButton("Close", this);
    BitBtn2 = new QPushButton("Assign", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2->setObjectName("BitBtn2");
    // Enter presses neither.
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);
    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    WindowFit::FixSize(*this, QSize(525, 345));
    WindowFit::Centre(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // The button and the double-click run the same copy, each under its own guard name.
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { QZGuard::RunVoid(scope + "BitBtn2Click", [this] { AssignContracts(); }); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this] { QZGuard::RunVoid(scope + "ListView1DblClick", [this] { AssignContracts(); }); });
}

void TAssignContToTransForm::QZShowModal(int showMode, int id)
{
    QZGuard::RunVoid(scope + "QZShowModal", [this, showMode, id] {
        // Stored before exec, since showEvent and the copy read them while the dialog runs.
        mode = showMode;
        transactionId = id;
        exec();
    });
}

void TAssignContToTransForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore by the window system, stops here, so the list is not
    // filled again and the mode-0 id is not read again while the dialog is open.
    if (event->spontaneous())
        return;
    QZGuard::RunVoid(scope + "FormShow", [this] {
        // In mode 0 the id is taken from the main window at each showing; when no transaction is
        // opened, it becomes 0.
        if (mode == 0)
            transactionId = mainFormTransactions->GetTransactionId().value_or(0);
        FillLV1();
    });
}

void TAssignContToTransForm::done(int result)
{
    EmptyForm();
    QDialog::done(result);
}

void TAssignContToTransForm::FillLV1()
{
    // The list is cleared inside the read, then gets one numbered row per template, each carrying
    // its payload for the configured contracts table.
    QZListRead::Fill(scope + "FillLV1", "The contracts", ListView1, [this] {
        ListView1->clear();
        for (const QZContract &contract : QZContractsStore::Templates())
            ListView1->AddNumberedRow({contract.name}, contract.Payload(mainConfig->tableContracts));
    });
}

std::optional<bool> TAssignContToTransForm::ContractExist(const QString &name)
{
    return QZActionFailure::Needed(scope + "ContractExist", "The transaction's contracts",
                                   [this, &name] { return QZContractsStore::IsAssigned(transactionId, name); });
}

void TAssignContToTransForm::AssignContracts()
{
    QZGuard::RunVoid(scope + "AssignContracts", [this] {
        if (ListView1->SelectedRows().isEmpty())
            return;
        // Mode 0 checks the main window's current id, mode 1 the id given to QZShowModal.
        if (mode == 0 && mainFormTransactions->transactionId == 0) {
            Prompt::ShowMessage("There is no transaction opened.");
            return;
        }
        if (mode == 1 && transactionId == 0) {
            Prompt::ShowMessage("There is no transaction selected.");
            return;
        }
        // A failed statement ends the copying, and is told; the transaction's list shows what was
        // assigned by then. Refused as the transaction changed meanwhile, its window reads it again.
        const bool refused = QZChange::Attempt(scope + "AssignContracts", partlyAssigned, [this] { CopySelected(); })
                             == QZChange::Outcome::Refused;
        // Mode 0 refreshes the main window and mode 1 the details dialog. A refusal reads the
        // whole transaction again; otherwise only FillListView4 or FillListView3 runs.
        if (mode == 0 && refused)
            mainFormTransactions->ReadTabAgain();
        else if (mode == 0)
            mainFormTransactions->FillListView4();
        else if (refused)
            TransactionDetailsForm->InitTransactionDetails();
        else
            TransactionDetailsForm->FillListView3();
        accept();
    });
}

void TAssignContToTransForm::CopySelected()
{
    for (const QTreeWidgetItem *row : ListView1->SelectedRows()) {
        const QString name = row->text(nameColumn);
        bool written = true;
        const std::optional<bool> assigned = ContractExist(name);
        // A name whose status could not be read stops the whole loop: templates copied before it
        // stay, and the rest are not tried.
        if (!assigned)
            return;
        if (*assigned) {
            const Prompt::Answer answer =
                Prompt::YesNoCancel("Contract \"" + name + "\" is already assigned to this transaction.\n\n"
                                    + "Do you want to overwrite it?",
                                    "Confirmation!");
            // Cancel stops the rest and No skips only this template; Yes falls through to the
            // overwrite.
            if (answer == Prompt::Answer::Cancel)
                return;
            if (answer == Prompt::Answer::No)
                continue;
            written = QZContractsStore::Overwrite(transactionId, Stage(), name);
        } else {
            written = QZContractsStore::Assign(transactionId, Stage(), name);
        }
        // The template went after the list was filled: nothing is written for it, and the
        // Contracts tab no longer offers it. The refusal is the action's message: a list that
        // cannot be read again adds none.
        if (!written) {
            // After telling the user and reloading the Contracts tab's list, the loop goes on with
            // the next selected row.
            QZActionFailure::Tell("Contract \"" + name + "\" is not anymore available.");
            mainFormContracts->InitList();
        }
    }
}

QZTransactionStage TAssignContToTransForm::Stage() const
{
    // Any mode other than 1 counts as opened.
    return mode == 1 ? QZTransactionStage::Finalized : QZTransactionStage::Opened;
}

void TAssignContToTransForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        mode = 0;
        transactionId = 0;
        ListView1->clear();
    });
}
