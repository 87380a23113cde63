/*
 * Drives a contacts search list. Search reads the current agent's active or deactivated contacts
 * whose chosen column holds the trimmed text and adds them as numbered rows, each with a
 * QZItemInfo. Cells follow RowColumns, in the same order as the Captions headers. SelectedIds and
 * WriteSelected work on the selected rows by id; WriteSelected writes each through
 * QZChecks::WriteRow and stops at the first one that fails. ShowDetails opens the contact editor
 * only when exactly one row is selected.
 */
#include "records/QZContactsListUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "records/ContactDetailsUnit.h"
#include "records/QZColumnListUnit.h"
#include "records/QZContactsStore.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{
// The person columns of a row in the list's order.
QList<QZSearchColumn> RowColumns(bool apartmentFirst)
{
    QList<QZSearchColumn> columns = QZContactsStore::Columns();
    // The store's list has Apartment Number (9) before Block Number (10).
    if (!apartmentFirst)
        columns.swapItemsAt(9, 10);
    return columns;
}
}

QStringList QZContactsList::Captions(bool apartmentFirst)
{
    // "Id" heads the number column that AddNumberedRow adds before the texts.
    QStringList captions{"Id"};
    for (const QZSearchColumn &column : RowColumns(apartmentFirst))
        captions << column.caption;
    return captions;
}

void QZContactsList::Empty() const
{
    text->clear();
    column->clear();
    list->clear();
}

void QZContactsList::FillColumns() const
{
    QZColumnList::Fill(column, QZContactsStore::Columns());
}

void QZContactsList::Search(const QString &scope) const
{
    // Cleared before the text check, so a refused text leaves the list empty.
    list->clear();
    const int agentId = mainConfig->currentUserId;
    const QList<QZSearchColumn> columns = RowColumns(apartmentFirst);
    const QString typed = QZString::Trim(text->text());
    if (!QZFieldCheck::Latin1("Search", typed))
        return;
    QZListRead::Fill(scope, active ? "The contacts" : "The deactivated contacts", list, [&] {
        // The searched column is taken from the store's own list, not from RowColumns, so the swap
        // never changes which column is searched.
        QZContactsStore::List(agentId, active, QZColumnList::Chosen(column, QZContactsStore::Columns()), typed,
                              [&](const QZContact &contact) {
                                  QZItemInfo info;
                                  info.valid = 1;
                                  info.id = contact.id;
                                  info.agentId = agentId;
                                  info.isPublic = contact.isPublic;
                                  info.active = contact.active;
                                  info.tableName = mainConfig->tableContacts;
                                  QStringList texts;
                                  for (const QZSearchColumn &shown : columns)
                                      texts << contact.texts.value(shown.column);
                                  list->AddNumberedRow(texts, info);
                              });
    });
}

QList<int> QZContactsList::SelectedIds() const
{
    QList<int> ids;
    for (QTreeWidgetItem *row : list->SelectedRows())
        ids << QZListView::Info(row).id;
    return ids;
}

void QZContactsList::WriteSelected(const QString &scope, const QString &done, int (*write)(int id, int agentId)) const
{
    for (const QTreeWidgetItem *row : list->SelectedRows()) {
        const int id = QZListView::Info(row).id;
        // The row's first, middle and last name.
        QStringList names;
        // Columns 1 to 3 follow the Id column. Empty parts are skipped so the join has no double
        // space: a first name "A" and a last name "C" give "A C".
        for (int place = 1; place <= 3; ++place)
            if (!row->text(place).isEmpty())
                names << row->text(place);
        const QString unmatched = "Contact \"" + names.join(' ') + "\" was not " + done
                                  + ": it is gone, no longer yours or changed meanwhile.";
        // A failed write stops the loop, so later selected rows are not written.
        if (!QZChecks::WriteRow(scope, unmatched, [id, write] { return write(id, mainConfig->currentUserId); }))
            return;
    }
}

void QZContactsList::ShowDetails() const
{
    const QList<int> ids = SelectedIds();
    // Both no selected row and several selected rows get this message.
    if (ids.size() != 1) {
        Prompt::ShowMessage("Please select only one row from list.");
        return;
    }
    ContactDetailsForm->QZShowModal(ids.first());
}
