#include "foundation/QZListViewUnit.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace
{
// Draws each cell as usual, then its right and bottom edge: the grid lines.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};
}

QZListView::QZListView(const QString &name, const QList<QZColumn> &columns, bool multiSelect, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(name);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    SetColumns(columns);
}

void QZListView::SetColumns(const QList<QZColumn> &columns)
{
    clear();
    QStringList captions;
    for (const QZColumn &column : columns)
        captions << column.caption;
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).width);
}
