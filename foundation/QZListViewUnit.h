#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

struct QZColumn
{
    QString caption;
    int width;
};

// A list in rows and columns with grid lines: whole rows are selected, nothing is edited in place.
class QZListView : public QTreeWidget
{
    Q_OBJECT

public:
    QZListView(const QString &name, const QList<QZColumn> &columns, bool multiSelect, QWidget *parent = nullptr);

    // Replaces the columns (and with them every row).
    void SetColumns(const QList<QZColumn> &columns);
};
