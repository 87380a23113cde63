#include "foundation/QZImageListUnit.h"

QZImageList::QZImageList(const QString &name, const QList<QIcon> &icons_, QObject *parent)
    : QObject(parent), icons(icons_)
{
    setObjectName(name);
}

int QZImageList::Count() const
{
    return int(icons.size());
}

QIcon QZImageList::Icon(int index) const
{
    return icons.value(index);
}
