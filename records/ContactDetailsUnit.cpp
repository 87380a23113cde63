/*
 * Runs the modal editor of one contact. QZShowModal stores the contact id and runs the dialog;
 * each show the program asks for empties the controls and fills them through InitForm; Save checks
 * the fields, writes through QZParents::Write and refreshes the list the user came from. The
 * person fields belong to a QZPersonFields object that holds the group box and both combo boxes.
 * The static FillForm writes details picked in ImportForm into the global ContactDetailsForm. done
 * sets ContactId back to 0, so every opening must pass its id through QZShowModal again.
 */
#include "records/ContactDetailsUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "platform/forms/WindowFit.h"
#include "records/DeactivatedContactsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/QZContactsStore.h"
#include "records/QZProductDetailsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TContactDetailsForm *ContactDetailsForm = nullptr;

namespace
{
const QString scope = "TContactDetailsForm::";
// Handed to FillDialog on each show: a caption for what is read and the message for a contact that
// no longer exists.
const QZPageFill::Row shownContact{"The contact",
                                   "The contact no longer exists: it may have been deleted by another user."};
}

const QString TContactDetailsForm::notSavedMessage =
    "The contact was not saved: it no longer exists or is no longer yours.";

TContactDetailsForm::TContactDetailsForm(QWidget *parent) : QDialog(parent)
{
    using namespace QZDialogKit;
    SetUpDialog(*this, "ContactDetailsForm", "Contact Details");
    GroupBox1 = new QGroupBox(" Contact Details ");
    GroupBox1->setObjectName("GroupBox1");
    ComboBox1 = NewEditableCombo("ComboBox1", 64);
    ComboBox2 = NewEditableCombo("ComboBox2", 64);
    // The fields object gets the group box and both combo boxes; CheckForm and EmptyForm both work
    // through it.
    fields = std::make_unique<QZPersonFields>(GroupBox1, ComboBox1, ComboBox2, scope);
    CheckBox1 = new QCheckBox("Public", this);
    CheckBox1->setObjectName("CheckBox1");
    // Hidden, yet InitForm still sets it from the row and SaveForm writes it back, so the public
    // flag keeps its stored value.
    CheckBox1->hide();
    BitBtn1 = NewButton("BitBtn1", "Close");
    BitBtn2 = NewButton("BitBtn2", "Save");
    BitBtn3 = NewButton("BitBtn3", "Import");

    auto *row = new QHBoxLayout;
    row->addWidget(BitBtn1);
    row->addStretch(1);
    row->addWidget(RequiredNote());
    row->addStretch(1);
    row->addWidget(BitBtn3);
    row->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(row);
    setMinimumSize(589, 420);
    WindowFit::StartSize(*this, QSize(589, 420));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { QZGuard::RunVoid(scope + "BitBtn1Click", [this] { reject(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TContactDetailsForm::SaveForm);
    connect(BitBtn3, &QPushButton::clicked, this, [] {
        // FillForm is static, so ImportForm can call it with no instance at hand.
        QZGuard::RunVoid(scope + "BitBtn3Click", [] { ImportForm->QZShowModal(&TContactDetailsForm::FillForm); });
    });
}

TContactDetailsForm::~TContactDetailsForm() = default;

void TContactDetailsForm::QZShowModal(int contactId)
{
    QZGuard::RunVoid(scope + "QZShowModal", [this, contactId] {
        // Set before exec, because exec shows the dialog, and that show runs InitForm, which reads
        // ContactId.
        ContactId = contactId;
        exec();
    });
}

void TContactDetailsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads the contact; a spontaneous one, sent by the window
    // system, keeps what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TContactDetailsForm::FormShow()
{
    bool gone = false;
    QZPageFill::FillDialog(this, rowShown, scope + "InitForm", shownContact, [this] { EmptyForm(); }, [this, &gone] {
        gone = !InitForm();
        return !gone;
    });
    // Told that the contact is gone, the list no longer offers it.
    if (gone)
        RefreshList();
}

void TContactDetailsForm::done(int result)
{
    // Cleared before the base close, so an id cannot carry over into a later opening.
    ContactId = 0;
    EmptyForm();
    QDialog::done(result);
}

void TContactDetailsForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        fields->Empty();
        CheckBox1->setChecked(false);
    });
}

bool TContactDetailsForm::InitForm()
{
    // The contact before the lists: a server that answers nothing is told as the contact chosen.
    std::optional<QVariantHash> row;
    // A ContactId of 0 means a new contact: no row is read, and only the two lists are filled.
    if (ContactId != 0) {
        row = QZContactsStore::Row(ContactId);
        if (!row)
            return false;
    }
    FillComboBox1();
    FillComboBox2();
    if (!row)
        return true;
    // Any positive public value ticks the box; 0, or a missing value, which toInt reads as 0,
    // leaves it clear.
    CheckBox1->setChecked(row->value("public").toInt() > 0);
    QZPersonFields::Binding().Fill(this, *row);
    return true;
}

void TContactDetailsForm::FillComboBox1()
{
    QZDialogKit::FillPickList(ComboBox1, QZPageFill::Part("The countries", &QZProductDetailsStore::Countries));
}

void TContactDetailsForm::FillComboBox2()
{
    QZDialogKit::FillPickList(ComboBox2, QZPageFill::Part("The states", &QZProductDetailsStore::States));
}

bool TContactDetailsForm::CheckForm()
{
    return QZGuard::Run(scope + "CheckForm", false, [this] { return fields->CheckRequired(); });
}

void TContactDetailsForm::SaveForm()
{
    QZGuard::RunVoid(scope + "SaveForm", [this] {
        if (!CheckForm())
            return;
        QVariantHash values = QZPersonFields::Binding().Collect(this);
        if (!QZPersonFields::Binding().Fits(values, "contacts"))
            return;
        values.insert("public", CheckBox1->isChecked() ? 1 : 0);
        const int id = ContactId;
        const int agentId = mainConfig->currentUserId;
        // Starts at 1 so that an insert, which returns no count, counts as matched; only an update
        // that returns 0 marks the contact as gone.
        int matched = 1;
        const bool written = QZParents::Write(
            scope + "SaveForm", QString(),
            [&] {
                // Any id below 1 inserts under the logged-in agent's id and name; otherwise the
                // update gets both the contact id and the agent id, and returns the count of rows
                // it matched.
                if (id < 1)
                    QZContactsStore::Insert(agentId, mainConfig->currentUserName, values);
                else
                    matched = QZContactsStore::Update(id, agentId, values);
            },
            [this] { RefreshList(); });
        if (!written)
            return;
        // No row matched: the message is shown, the list is read again, and the dialog stays open
        // with the user's values.
        if (matched == 0) {
            QZActionFailure::Tell(notSavedMessage);
            RefreshList();
            return;
        }
        RefreshList();
        accept();
    });
}

void TContactDetailsForm::RefreshList()
{
    // The deactivated list is searched only while its dialog is visible; otherwise the Contacts
    // tab is searched.
    if (DeactivatedContactsForm && DeactivatedContactsForm->isVisible())
        DeactivatedContactsForm->SearchContacts();
    else
        mainFormDomusterra->SearchContacts();
}

void TContactDetailsForm::FillForm(const DetailsArray &details)
{
    // Goes through the global because the static callback carries no instance.
    QZGuard::RunVoid(scope + "FillForm",
                     [&details] { QZPersonFields::FillFromDetails(ContactDetailsForm, details); });
}
