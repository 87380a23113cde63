#pragma once

#include <QStringList>

class QComboBox;
class QTreeWidget;

// What the tests read of the lists and pick lists of a window.
namespace ListReading
{
// Each row as the texts of all its columns joined by "|".
QStringList Rows(const QTreeWidget *list);
// The entries' texts in order.
QStringList Entries(const QComboBox *combo);
}
