#include "foundation/QZListViewUnit.h"

#include "platform/forms/WindowFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <optional>

namespace
{
// What a line of text in the font takes from the top of its highest glyph to the bottom of its
// lowest. Underscores and descenders reach below the font's descent in some fonts, accents
// above its ascent.
int TextHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect("_gjpqy|\u00c2\u00c9");
    return qMax(metrics.ascent(), -ink.top()) + qMax(metrics.descent(), ink.bottom() + 1);
}

// A row of a batch: its running number, texts and payload are kept as given and read from
// there. A row that keeps them the usual way stores each in a value of its own and grows its
// lists a cell and a role at a time, which costs several times the rest of making it, and as
// much again when the row goes.
class ResultRow : public QTreeWidgetItem
{
public:
    ResultRow(qsizetype number_, const QStringList &texts_, const QZItemInfo &info)
        : number(number_), texts(texts_), payload(info)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (IsPayload(column, role) && payload)
            return QVariant::fromValue(*payload);
        if (IsText(column, role))
            return column > 0 ? texts.at(column - 1) : caption ? *caption : QString::number(number);
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant &value) override
    {
        // A payload set later is kept the usual way.
        if (IsPayload(column, role))
            payload.reset();
        else if (IsText(column, role) && column == 0)
            caption = value.toString();
        else if (IsText(column, role))
            texts[column - 1] = value.toString();
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    static bool IsPayload(int column, int role) { return column == 0 && role == Qt::UserRole; }
    bool IsText(int column, int role) const
    {
        return (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column <= texts.size();
    }

    qsizetype number;
    std::optional<QString> caption;     // a text set in place of the number
    QStringList texts;                  // of the columns after the first
    std::optional<QZItemInfo> payload;
};

// Draws each cell as usual, then its right and bottom edge: the grid lines. A row is as tall as
// every glyph of its font with a margin, and its grid line below.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell inside its grid lines, so that the lines never cover a glyph.
        QStyleOptionViewItem inside = option;
        inside.rect.adjust(0, 0, -1, -1);
        QStyledItemDelegate::paint(painter, inside, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), TextHeight(option.font) + 2) + 1);
        return size;
    }
};
}

QZListView::QZListView(const QString &name, const QList<QZColumn> &columns_, bool multiSelect, QWidget *parent)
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
    // A column the user sizes keeps his width; the list shares out no more room.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!fitting)
            sizedByUser = true;
    });
    SetColumns(columns_);
}

void QZListView::SetColumns(const QList<QZColumn> &newColumns)
{
    clear();
    columns = newColumns;
    QStringList captions;
    for (const QZColumn &column : columns)
        captions << column.caption;
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    sizedByUser = false;
    FitColumns();
}

bool QZListView::viewportEvent(QEvent *event)
{
    const bool handled = QTreeWidget::viewportEvent(event);
    // Also when a scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        FitColumns();
    return handled;
}

void QZListView::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitColumns();
}

void QZListView::FitColumns()
{
    if (sizedByUser)
        return;
    QHeaderView *bar = header();
    QList<int> least;
    for (int i = 0; i < columns.size(); ++i) {
        // What the header's style needs to show the caption whole, margins included.
        QStyleOptionHeader option;
        option.initFrom(bar);
        option.section = i;
        option.text = columns.at(i).caption;
        option.fontMetrics = bar->fontMetrics();
        const QSize caption = bar->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), bar);
        least << qMax(columns.at(i).width, caption.width());
    }
    const QList<int> widths = WindowFit::Shares(least, viewport()->width());
    fitting = true;
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
    fitting = false;
}

void QZListView::SetRowsShown(int rows)
{
    rowsShown = rows;
    updateGeometry();
}

QSize QZListView::sizeHint() const
{
    QSize hint = QTreeWidget::sizeHint();
    if (rowsShown > 0) {
        // The height of a row of text, as the rows the list holds have it.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int row = itemDelegate()->sizeHint(option, QModelIndex()).height();
        hint.setHeight(header()->sizeHint().height() + rowsShown * row + 2 * frameWidth());
    }
    return hint;
}

QTreeWidgetItem *QZListView::NewRow(QTreeWidgetItem *row, const QZItemInfo &info)
{
    row->setData(0, Qt::UserRole, QVariant::fromValue(info));
    return row;
}

QTreeWidgetItem *QZListView::AddRow(const QStringList &cells, const QZItemInfo &info)
{
    // Filled before it joins the list: a row in the list tells its views of every cell set.
    QTreeWidgetItem *row = NewRow(new QTreeWidgetItem(cells), info);
    addTopLevelItem(row);
    return row;
}

QTreeWidgetItem *QZListView::AddNumberedRow(const QStringList &texts, const QZItemInfo &info)
{
    return AddRow(QStringList{QString::number(topLevelItemCount() + 1)} + texts, info);
}

QZListView::Batch::Batch(QZListView &list_) : list(list_)
{
}

QZListView::Batch::~Batch()
{
    list.addTopLevelItems(rows);
}

void QZListView::Batch::AddNumberedRow(const QStringList &texts, const QZItemInfo &info)
{
    rows << new ResultRow(list.topLevelItemCount() + rows.size() + 1, texts, info);
}

QZItemInfo QZListView::Info(const QTreeWidgetItem *row)
{
    return row ? row->data(0, Qt::UserRole).value<QZItemInfo>() : QZItemInfo();
}

QList<QTreeWidgetItem *> QZListView::SelectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows << topLevelItem(i);
    return rows;
}

QStringList QZListView::SelectedCaptions() const
{
    QStringList captions;
    for (const QTreeWidgetItem *row : SelectedRows())
        captions << row->text(0);
    return captions;
}

void QZListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeWidget::selectionChanged(selected, deselected);
    for (const auto &[range, isSelected] : {std::pair{deselected, false}, std::pair{selected, true}})
        for (const QModelIndex &index : range.indexes())
            if (index.column() == 0)
                Q_EMIT SelectItem(itemFromIndex(index), isSelected);
    // The row that the focus made current is chosen once the user selects or deselects it.
    const QModelIndex current = currentIndex();
    if (current != chosen && (selected.contains(current) || deselected.contains(current)))
        Choose(current);
}

void QZListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeWidget::currentChanged(current, previous);
    if (!focusArriving)
        Choose(current);
}

void QZListView::focusInEvent(QFocusEvent *event)
{
    focusArriving = true;
    QTreeWidget::focusInEvent(event);
    focusArriving = false;
}

void QZListView::Choose(const QModelIndex &row)
{
    chosen = row;
    if (row.isValid())
        Q_EMIT RowChosen(itemFromIndex(row));
}
