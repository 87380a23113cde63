/*
 * Flattens lists and pick lists into plain text so tests can compare them whole.
 */
#include "tests/support/ListReading.h"

#include <QComboBox>
#include <QTreeWidget>

namespace ListReading
{
QStringList Rows(const QTreeWidget *list)
{
    QStringList rows;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *row = list->topLevelItem(index);
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << row->text(column);
        rows << cells.join("|");
    }
    return rows;
}

// Starts from columns empty texts and fills the given ones: Row(3, {{1, "x"}}) gives "|x|", as
// Rows gives a row whose middle cell alone holds "x".
QString Row(int columns, const QMap<int, QString> &cells)
{
    QStringList texts(columns);
    for (auto cell = cells.begin(); cell != cells.end(); ++cell)
        texts[cell.key()] = cell.value();
    return texts.join("|");
}

QStringList Entries(const QComboBox *combo)
{
    QStringList texts;
    for (int index = 0; index < combo->count(); ++index)
        texts << combo->itemText(index);
    return texts;
}
}
