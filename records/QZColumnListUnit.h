#pragma once

#include "records/QZSearchStore.h"

class QComboBox;

// A pick list of the columns a search may use: each entry a caption with a QZItemInfo payload
// naming its table and column. The search takes the column from its own fixed list by that
// payload, never the payload's text itself.
namespace QZColumnList
{
// The entries replaced by columns, the first one chosen.
void Fill(QComboBox *combo, const QList<QZSearchColumn> &columns);
// The column of columns that the chosen entry names; none without one.
const QZSearchColumn *Chosen(const QComboBox *combo, const QList<QZSearchColumn> &columns);
}
