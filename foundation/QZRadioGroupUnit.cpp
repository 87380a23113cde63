#include "foundation/QZRadioGroupUnit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

QZRadioGroup::QZRadioGroup(const QString &name, const QString &title, const QStringList &items_, int columns_,
                           QWidget *parent)
    : QGroupBox(title, parent), buttons(new QButtonGroup(this)), items(items_), columns(qMax(1, columns_))
{
    setObjectName(name);
    auto *grid = new QGridLayout(this);
    // Items run down the columns, as many to a column as the columns need.
    const int perColumn = qMax(1, int((items.size() + columns - 1) / columns));
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        buttons->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
}

QStringList QZRadioGroup::Items() const
{
    return items;
}

int QZRadioGroup::Columns() const
{
    return columns;
}

int QZRadioGroup::ItemIndex() const
{
    return buttons->checkedId();
}

void QZRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to clear it.
    if (QAbstractButton *checked = buttons->checkedButton()) {
        buttons->setExclusive(false);
        checked->setChecked(false);
        buttons->setExclusive(true);
    }
}
