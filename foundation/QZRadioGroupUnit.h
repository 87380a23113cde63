#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A titled group of radio buttons laid out in columns, read and set by item index
// (-1 when none is chosen).
class QZRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    QZRadioGroup(const QString &name, const QString &title, const QStringList &items, int columns,
                 QWidget *parent = nullptr);

    QStringList Items() const;
    int Columns() const;
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup *buttons;
    QStringList items;
    int columns;
};
