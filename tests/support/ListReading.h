#pragma once

#include <QMap>
#include <QStringList>

class QComboBox;
class QTreeWidget;

// What the tests read of the lists and pick lists of a window.
namespace ListReading
{
// Each row as the texts of all its columns joined by "|".
QStringList Rows(const QTreeWidget *list);
// A row as Rows gives it: columns texts, empty but where cells (by column index) says.
QString Row(int columns, const QMap<int, QString> &cells);
// The entries' texts in order.
QStringList Entries(const QComboBox *combo);
}
