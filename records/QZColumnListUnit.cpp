/*
 * Fills a combo with search columns, each entry carrying a QZItemInfo with its table and column.
 * Chosen maps the current entry back to the matching column of a given list through
 * QZSearchStore::FindIn.
 */
#include "records/QZColumnListUnit.h"

#include <QComboBox>

void QZColumnList::Fill(QComboBox *combo, const QList<QZSearchColumn> &columns)
{
    combo->clear();
    for (const QZSearchColumn &column : columns) {
        QZItemInfo info;
        info.valid = 1;
        info.tableName = column.table;
        info.columnName = column.column;
        combo->addItem(column.caption, QVariant::fromValue(info));
    }
    combo->setCurrentIndex(0);
}

const QZSearchColumn *QZColumnList::Chosen(const QComboBox *combo, const QList<QZSearchColumn> &columns)
{
    const auto info = combo->currentData().value<QZItemInfo>();
    return QZSearchStore::FindIn(columns, info.tableName, info.columnName);
}
