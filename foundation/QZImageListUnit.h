#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

// Pictures addressed by index, shared by the controls that show them.
class QZImageList : public QObject
{
    Q_OBJECT

public:
    QZImageList(const QString &name, const QList<QIcon> &icons, QObject *parent = nullptr);

    int Count() const;
    QIcon Icon(int index) const;  // a null icon outside the list
    // The picture at index, and the one at selectedIndex (itself where the two are equal)
    // while its node or row is selected.
    QIcon Icon(int index, int selectedIndex) const;

private:
    QList<QIcon> icons;
};
