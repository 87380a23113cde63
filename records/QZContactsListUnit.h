#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QZListView;

// A list of the logged-in agent's contacts with its filter: the text, the column chosen and the
// list. The Contacts tab lists the active ones, the deactivated contacts dialog the others;
// they differ only in that and in the place of "Apartment Number" among the columns.
struct QZContactsList
{
    QLineEdit *text = nullptr;
    QComboBox *column = nullptr;
    QZListView *list = nullptr;
    bool active = true;
    bool apartmentFirst = false;

    // The list's columns: "Id", then the person columns in the list's order.
    static QStringList Captions(bool apartmentFirst);

    // The filter text empty, no column to choose, no rows.
    void Empty() const;
    // The twenty searchable columns, the first chosen.
    void FillColumns() const;
    // The rows afresh: the agent's contacts whose chosen column holds the trimmed text (all of
    // them for an empty text), each with its running number; a text outside latin1 is refused
    // with the list left empty. A read that fails is logged under scope and told once for the
    // action (QZListRead), and leaves the list empty and disabled.
    void Search(const QString &scope) const;
    // The ids of the selected rows, top to bottom.
    QList<int> SelectedIds() const;
    // write(id, the logged-in user) for every selected contact, top to bottom. A write that fails
    // or matches no row ("Contact \"<name>\" was not <done>: ...") is told and stops the loop;
    // what was written stays.
    void WriteSelected(const QString &scope, const QString &done, int (*write)(int id, int agentId)) const;
    // The one selected contact in the contact details dialog; else "Please select only one row
    // from list.".
    void ShowDetails() const;
};
