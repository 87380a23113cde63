#pragma once

#include "foundation/QZItemInfoUnit.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// What the Search tab finds, in the order of its entity list.
enum class QZSearchEntity { Agents, Categories, Products };

// A column that may be searched: the caption of its entry and where it lies.
struct QZSearchColumn
{
    const char *caption;
    const char *table;
    const char *column;
};

struct QZFoundAgent
{
    QZItemInfo info;   // id, parentId, active, rank, agentPath, tableName "users"
    int sex = 0;
    QString username, firstname, middlename, lastname, cnp, seria, seriaNumber, socialSecurityNumber;
    QString homephone, officephone, mobilephone, email, address, details;
    QDate borndate, creationdate;
};

struct QZFoundCategory
{
    QZItemInfo info;   // id, parentId, active, categoryPath, tableName "categories"
    QString name, details;
};

struct QZFoundProduct
{
    QZItemInfo info;   // id, agentId, categoryId, active, type, isPublic, executed and both paths
    QString productName;
};

// The search's statements over every agent, category and product, active or not, whoever
// owns it. The table and column of a search come only from the fixed lists below. Each row is
// handed over as it is read, so a read that fails part way keeps what it handed over. Failures
// raise.
class QZSearchStore
{
public:
    static const QList<QZSearchColumn> &Columns(QZSearchEntity entity);
    // The column of list at that table and column; none for a pair outside it.
    static const QZSearchColumn *FindIn(const QList<QZSearchColumn> &list, const QString &table,
                                        const QString &column);

    // The rows whose column holds text as typed ("%", "_" and "\" match themselves; NULL never matches),
    // ascending by that column. A product is found once per matching details row.
    static void Agents(const QZSearchColumn &column, const QString &text,
                       const std::function<void(const QZFoundAgent &)> &take);
    static void Categories(const QZSearchColumn &column, const QString &text,
                           const std::function<void(const QZFoundCategory &)> &take);
    static void Products(const QZSearchColumn &column, const QString &text,
                         const std::function<void(const QZFoundProduct &)> &take);
};
