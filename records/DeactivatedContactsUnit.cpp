/*
 * Builds the dialog of the agent's deactivated contacts and wires its buttons and context menu to
 * search, edit, activate and delete. All four actions work through the member contacts, a
 * QZContactsList that holds the search box, the column choice and the list view. Each show the
 * program asks for empties the list, refills the search columns and searches again, and done
 * empties the list on every close. Activation and deletion both pass a store function that takes a
 * contact id and the agent id to contacts.WriteSelected for the selected rows, then read the list
 * again.
 */
#include "records/DeactivatedContactsUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "records/QZContactsStore.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TDeactivatedContactsForm *DeactivatedContactsForm = nullptr;

namespace
{
const QString scope = "TDeactivatedContactsForm::";

QList<QZColumn> ListColumns()
{
    QList<QZColumn> columns;
    // Captions(true) supplies the column captions; the Id column is 30 wide and every other column
    // 80.
    for (const QString &caption : QZContactsList::Captions(true))
        columns << QZColumn{caption, caption == "Id" ? 30 : 80};
    return columns;
}

// Gives activation the same (id, agentId) shape as QZContactsStore::Delete, so WriteSelected can
// take either; the active flag is always set to true.
int Activate(int id, int agentId)
{
    return QZContactsStore::SetActive(id, agentId, true);
}
}

TDeactivatedContactsForm::TDeactivatedContactsForm(QWidget *parent) : QDialog(parent)
{
    using namespace QZDialogKit;
    SetUpDialog(*this, "DeactivatedContactsForm", "Deactivated Contacts");
    Edit1 = NewEdit("Edit1");
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    BitBtn5 = NewButton("BitBtn5", "Search");
    ListView1 = new QZListView("ListView1", ListColumns(), true);
    BitBtn1 = NewButton("BitBtn1", "Close");
    BitBtn2 = NewButton("BitBtn2", "Delete");
    BitBtn3 = NewButton("BitBtn3", "Edit");
    BitBtn4 = NewButton("BitBtn4", "Activate");
    contacts = {Edit1, ComboBox1, ListView1, false, true};

    // With no MainForm, every menu item gets an empty icon.
    const QZImageList *pictures = MainForm ? MainForm->PopupMenuImageList : nullptr;
    const auto icon = [pictures](int index) { return pictures ? pictures->Icon(index) : QIcon(); };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const auto entry = [this](const QString &name, const QIcon &image, const QString &caption) {
        QAction *action = PopupMenu1->addAction(image, caption);
        action->setObjectName(name);
        return action;
    };
    PMEdit = entry("PMEdit", icon(QZPictures::MenuEdit), "Edit");
    PMActivate = entry("PMActivate", QIcon(), "Activate");
    PMRefresh = entry("PMRefresh", icon(QZPictures::MenuRefresh), "Refresh");
    // A disabled item with an underscore caption acts as the separator line.
    PMSeparator1 = entry("PMSeparator1", QIcon(), "_______");
    PMSeparator1->setEnabled(false);
    PMDelete = entry("PMDelete", icon(QZPictures::MenuDelete), "Delete");
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes relative to the list's viewport, so it is mapped from the viewport to screen
    // coordinates for popup.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(point)); });

    auto *search = new QHBoxLayout;
    auto *label = new QLabel("Search:");
    label->setObjectName("Label37");
    search->addWidget(label);
    search->addWidget(Edit1, 1);
    search->addWidget(ComboBox1);
    search->addWidget(BitBtn5);
    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2, BitBtn3, BitBtn4});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    setMinimumWidth(590);
    WindowFit::StartSize(*this, QSize(590, 400));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { QZGuard::RunVoid(scope + "BitBtn1Click", [this] { reject(); }); });
    // Each button shares one slot with its menu item, so Delete, Edit, Activate and Refresh behave
    // the same from either place.
    for (const auto &[button, action, run] :
         {std::tuple{BitBtn2, PMDelete, &TDeactivatedContactsForm::DeleteContacts},
          std::tuple{BitBtn3, PMEdit, &TDeactivatedContactsForm::ShowContactDetails},
          std::tuple{BitBtn4, PMActivate, &TDeactivatedContactsForm::ActivateContacts},
          std::tuple{BitBtn5, PMRefresh, &TDeactivatedContactsForm::SearchContacts}}) {
        connect(button, &QPushButton::clicked, this, run);
        connect(action, &QAction::triggered, this, run);
    }
}

void TDeactivatedContactsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, sent by the window system, keeps the current rows and selection.
    if (event->spontaneous())
        return;
    // Emptied, the column choices refilled, then searched, in that order, each time the program
    // shows the dialog.
    EmptyForm();
    FillComboBox1();
    SearchContacts();
}

void TDeactivatedContactsForm::done(int result)
{
    // Every way of closing, Close included, empties the list, so no rows stay behind while the
    // dialog is hidden.
    EmptyForm();
    QDialog::done(result);
}

void TDeactivatedContactsForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] { contacts.Empty(); });
}

void TDeactivatedContactsForm::FillComboBox1()
{
    QZGuard::RunVoid(scope + "FillComboBox1", [this] { contacts.FillColumns(); });
}

void TDeactivatedContactsForm::SearchContacts()
{
    QZGuard::RunVoid(scope + "SearchContacts", [this] { contacts.Search(scope + "SearchContacts"); });
}

void TDeactivatedContactsForm::ShowContactDetails()
{
    QZGuard::RunVoid(scope + "ShowContactDetails", [this] { contacts.ShowDetails(); });
}

void TDeactivatedContactsForm::ActivateContacts()
{
    QZGuard::RunVoid(scope + "ActivateContacts", [this] {
        // With nothing selected, nothing is written and neither list is read again.
        if (contacts.SelectedIds().isEmpty())
            return;
        contacts.WriteSelected(scope + "ActivateContacts", "activated", Activate);
        SearchContacts();
        // Activated contacts leave this list and show on the Contacts tab again, so both lists are
        // searched.
        mainFormDomusterra->SearchContacts();
    });
}

void TDeactivatedContactsForm::DeleteContacts()
{
    QZGuard::RunVoid(scope + "DeleteContacts", [this] {
        if (contacts.SelectedIds().isEmpty())
            return;
        // Any answer other than Yes cancels the deletion of every selected contact.
        if (Prompt::YesNo("Do you want to delete selected contacts?", "Confirmation!", Prompt::Icon::None)
            != Prompt::Answer::Yes)
            return;
        // Only this list is read again, because deactivated contacts are shown only here.
        contacts.WriteSelected(scope + "DeleteContacts", "deleted", QZContactsStore::Delete);
        SearchContacts();
    });
}
