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
    int active = 1;     // above 0: active
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZCategoryRow, Q_RELOCATABLE_TYPE);


// The statements of table categories. Failures raise.
class QZCategoriesStore
{
public:
    // Every category (or only the active ones) by name; a row still without its path (an add
    // that stopped left it) is none of them.
    static QList<QZCategoryRow> All(bool activeOnly);
    static std::optional<QZCategoryRow> Row(int id);
    // Another row than exceptId (0: none) holds the name, active or not; a row without its path
    // does not count.
    static bool NameExists(const QString &name, int exceptId);
    // A new active category without a path yet; the new id.
    static int Add(int parentId, const QString &name, const QString &details);
    static void SetPath(int id, const QString &path);
    // The rows that an add which stopped left without their path.
    static void DeletePathless();
    static void SetParent(int id, int parentId);
    static void Delete(int id);
    static void Update(int id, const QString &name, const QString &details);
    static void SetActive(int id, bool active);
    // The row's active flag; none without the row.
    static std::optional<bool> IsActive(int id);
    // The categories whose parent_id is id, active or not: their number, and their ids.
    static int ChildCount(int id);
    static QList<int> Children(int id);
};
