/*
 * Asks which finalized transactions the report should take (activated, deactivated and sub agents'
 * ones), with a check box for each. Ok runs ExecuteMethod and then closes the dialog.
 * ExecuteMethod runs the report with the three ticks only when CheckForm finds a box ticked and
 * mode is 1. Close only closes, and nothing here clears the boxes on closing.
 */
#include "transactions/ConfirmationUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZReportsTransactionsUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TConfirmationForm *ConfirmationForm = nullptr;

namespace
{
const QString scope = "TConfirmationForm::";

QCheckBox *NewCheck(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter presses neither button.
    button->setAutoDefault(false);
    return button;
}
}

TConfirmationForm::TConfirmationForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "ConfirmationForm", "Confirmation");

    GroupBox1 = new QGroupBox(" Please confirm the selection type ", this);
    GroupBox1->setObjectName("GroupBox1");
    CheckBox1 = NewCheck("CheckBox1", "Select All Activated", GroupBox1);
    // Ticked at construction, so the first Ok passes CheckForm unless the user clears it.
    CheckBox1->setChecked(true);
    CheckBox2 = NewCheck("CheckBox2", "Select All Deactivate", GroupBox1);
    CheckBox3 = NewCheck("CheckBox3", "Select All Sub Agents", GroupBox1);
    auto *boxes = new QVBoxLayout(GroupBox1);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3})
        boxes->addWidget(box);

    BitBtn1 = NewButton("BitBtn1", "Close", this);
    BitBtn2 = NewButton("BitBtn2", "Ok", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    WindowFit::FixSize(*this, {265, 153});

    connect(BitBtn1, &QPushButton::clicked, this, &TConfirmationForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TConfirmationForm::BitBtn2Click);
}

bool TConfirmationForm::CheckForm()
{
    return QZGuard::Run(scope + "CheckForm", false, [this] {
        if (CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked())
            return true;
        Prompt::ShowMessage("Please check at least one checkbox.");
        return false;
    });
}

void TConfirmationForm::ExecuteMethod()
{
    QZGuard::RunVoid(scope + "ExecuteMethod", [this] {
        // CheckForm runs before the mode is looked at, so a form with no box ticked shows its
        // message in any mode, even one that runs nothing.
        if (CheckForm() && mode == 1)
            QZReportsTransactions::FinalizedTransactions(CheckBox1->isChecked(), CheckBox2->isChecked(),
                                                         CheckBox3->isChecked());
    });
}

void TConfirmationForm::BitBtn1Click()
{
    QZGuard::RunVoid(scope + "BitBtn1Click", [this] { close(); });
}

// Closes whatever the run did.
void TConfirmationForm::BitBtn2Click()
{
    QZGuard::RunVoid(scope + "BitBtn2Click", [this] {
        ExecuteMethod();
        close();
    });
}
