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

private:
    QList<QIcon> icons;
};
