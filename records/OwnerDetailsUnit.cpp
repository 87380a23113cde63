/*
 * Builds the owner editor on QZDetailsEditor with the Owner family and the shared person binding.
 * The person fields sit in one group box above the bottom row, which gains an Import button.
 * Import opens the details picker with the static FillForm as its callback, and FillForm writes
 * the picked array into the fields of the global OwnerDetailsForm. Emptying and the required-field
 * check are handed to QZPersonFields.
 */
#include "records/OwnerDetailsUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "platform/forms/WindowFit.h"
#include "records/ImportDetailsFormUnit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TOwnerDetailsForm *OwnerDetailsForm = nullptr;

TOwnerDetailsForm::TOwnerDetailsForm(QWidget *parent)
    : QZDetailsEditor("TOwnerDetailsForm", QZProductDetailsStore::Family::Owner, QZPersonFields::Binding(), 64,
                      false, parent)
{
    QZDialogKit::SetUpDialog(*this, "OwnerDetailsForm", "Owner Details");
    GroupBox1 = new QGroupBox(" Owner Details ");
    GroupBox1->setObjectName("GroupBox1");
    // QZPersonFields needs GroupBox1, made just above, and the base's ComboBox1 and ComboBox2, so
    // it must be built after them.
    fields = std::make_unique<QZPersonFields>(GroupBox1, ComboBox1, ComboBox2, scope);
    BitBtn3 = QZDialogKit::NewButton("BitBtn3", "Import");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(BottomRow({BitBtn3}));
    WindowFit::FixSize(*this, QSize(583, 396));
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        // The callback is static, so it reaches the form through the OwnerDetailsForm global, not
        // through this.
        QZGuard::RunVoid(scope + "BitBtn3Click", [] { ImportForm->QZShowModal(&TOwnerDetailsForm::FillForm); });
    });
}

TOwnerDetailsForm::~TOwnerDetailsForm() = default;

void TOwnerDetailsForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] { fields->Empty(); });
}

void TOwnerDetailsForm::InitForm()
{
    FillComboBox1();
    FillComboBox2();
}

bool TOwnerDetailsForm::CheckForm()
{
    return QZGuard::Run(scope + "CheckForm", false, [this] { return fields->CheckRequired(); });
}

void TOwnerDetailsForm::FillForm(const DetailsArray &details)
{
    QZGuard::RunVoid("TOwnerDetailsForm::FillForm",
                     [&details] { QZPersonFields::FillFromDetails(OwnerDetailsForm, details); });
}
