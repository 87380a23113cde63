// The Contacts tab of the first top tab's controller: the records subsystem holds its
// operations, which the catalogue reaches through QZRecordsLink.
#include "catalogue/QZMainFormDomusterraUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "records/QZContactsListUnit.h"
#include "records/QZContactsStore.h"

namespace
{
// The prefix of the trace names that failures are reported under.
const QString scope = "QZMainFormDomusterra::";

// Builds a fresh view over the tab's controls on each call; nothing of it is kept between calls.
QZContactsList Contacts()
{
    return {MainForm->Edit19, MainForm->ComboBox7, MainForm->ListView11, true, false};
}

int Deactivate(int id, int agentId)
{
    return QZContactsStore::SetActive(id, agentId, false);
}
}

// Empties the tab, fills the column list, then searches, so the search runs with the column list
// already filled.
void QZMainFormDomusterra::InitContacts()
{
    EmptyContacts();
    FillComboBox7();
    SearchContacts();
}

void QZMainFormDomusterra::EmptyContacts()
{
    QZGuard::RunVoid(scope + "EmptyContacts", [] { Contacts().Empty(); });
}

void QZMainFormDomusterra::FillComboBox7()
{
    QZGuard::RunVoid(scope + "FillComboBox7", [] { Contacts().FillColumns(); });
}

void QZMainFormDomusterra::SearchContacts()
{
    QZGuard::RunVoid(scope + "SearchContacts", [] { Contacts().Search(scope + "SearchContacts"); });
}

void QZMainFormDomusterra::DeactivateContacts()
{
    QZGuard::RunVoid(scope + "DeactivateContacts", [this] {
        const QZContactsList contacts = Contacts();
        // Without a selection nothing is written, and the list is not searched again.
        if (contacts.SelectedIds().isEmpty())
            return;
        // Each selected contact goes through Deactivate, which sets it inactive; the list is then
        // searched again so that it shows the change.
        contacts.WriteSelected(scope + "DeactivateContacts", "deactivated", Deactivate);
        SearchContacts();
    });
}

void QZMainFormDomusterra::ShowContactDetails()
{
    QZGuard::RunVoid(scope + "ShowContactDetails", [] { Contacts().ShowDetails(); });
}
