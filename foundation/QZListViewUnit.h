#pragma once

#include "foundation/QZItemInfoUnit.h"

#include <QList>
#include <QString>
#include <QTreeWidget>

struct QZColumn
{
    QString caption;
    int width;
};

// A list in rows and columns with grid lines: whole rows are selected, nothing is edited in place.
// Each column is at least its given width and as wide as its header text; a wider list shares
// its room out among the columns, until the user sizes a column himself.
class QZListView : public QTreeWidget
{
    Q_OBJECT

public:
    QZListView(const QString &name, const QList<QZColumn> &columns, bool multiSelect, QWidget *parent = nullptr);

    // Replaces the columns (and with them every row).
    void SetColumns(const QList<QZColumn> &columns);
    // The columns as given, with their least widths.
    const QList<QZColumn> &Columns() const { return columns; }

    // Appends a row: its caption, then the texts of the further columns, with its payload.
    QTreeWidgetItem *AddRow(const QStringList &cells, const QZItemInfo &info = QZItemInfo());
    // Appends a row whose caption is its running number (1 for the first row of the list).
    QTreeWidgetItem *AddNumberedRow(const QStringList &texts, const QZItemInfo &info = QZItemInfo());

    // Numbered rows made apart from the list and appended together when the batch ends, also
    // when a failure ends it: the list's model then tells its views of one insertion, not of one
    // for each row and each of its cells, which cost more than reading the rows.
    class Batch
    {
    public:
        explicit Batch(QZListView &list);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

        // As AddNumberedRow: numbered after the list's rows and the batch's.
        void AddNumberedRow(const QStringList &texts, const QZItemInfo &info);

    private:
        QZListView &list;
        QList<QTreeWidgetItem *> rows;
    };
    // The selected rows, top to bottom.
    QList<QTreeWidgetItem *> SelectedRows() const;
    // Their captions, top to bottom.
    QStringList SelectedCaptions() const;
    // The row's payload; an empty one for no row.
    static QZItemInfo Info(const QTreeWidgetItem *row);
    // The list asks for the height that shows its header and that many rows of text.
    void SetRowsShown(int rows);
    QSize sizeHint() const override;

Q_SIGNALS:
    // Once for every row whose selection changed: the rows that lost it first.
    void SelectItem(QTreeWidgetItem *row, bool selected);
    // The row the user is at, once for each click or key that moved him to another: the one
    // clicked last (also when the click took its selection away) or moved to with a key. The
    // focus arriving makes the first row current without choosing it; selecting or deselecting
    // that row chooses it.
    void RowChosen(QTreeWidgetItem *row);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The row, not yet in the list, with its payload.
    static QTreeWidgetItem *NewRow(QTreeWidgetItem *row, const QZItemInfo &info);
    void FitColumns();
    void Choose(const QModelIndex &row);

    QList<QZColumn> columns;
    int rowsShown = 0;  // 0: the height of any list
    bool fitting = false;
    bool sizedByUser = false;
    bool focusArriving = false;
    QPersistentModelIndex chosen;
};
