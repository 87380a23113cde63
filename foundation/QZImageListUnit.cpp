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

QIcon QZImageList::Icon(int index, int selectedIndex) const
{
    // Set for both modes, so that a selected node shows the picture itself, not a tinted copy.
    QIcon icon;
    for (const auto &[picture, mode] : {std::pair{Icon(index), QIcon::Normal}, std::pair{Icon(selectedIndex), QIcon::Selected}})
        for (const QSize &size : picture.availableSizes())
            icon.addPixmap(picture.pixmap(size), mode);
    return icon;
}
