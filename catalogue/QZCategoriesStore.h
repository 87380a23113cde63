#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct QZCategoryRow
{
    int id = 0;
    int parentId = 0;
    QString path;
    QString name;
    QString details;    // read only for a single row
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZCategoryRow, Q_RELOCATABLE_TYPE);


// The statements of table categories. Failures raise.
class QZCategoriesStore
{
public:
    // Every category (or only the active ones) by name.
    static QList<QZCategoryRow> All(bool activeOnly);
    static std::optional<QZCategoryRow> Row(int id);
    static void Deactivate(int id);
};
