#pragma once

#include <QMetaType>
#include <QString>

// What a tree node stands for: a row of "users", "categories" or "products" (isItem 1),
// or a group node (isItem 0). Kept in the node's item data.
struct QZNodeInfo
{
    int id = 0;
    int parentId = 0;
    int categoryId = 0;
    int agentId = 0;
    int rank = 0;
    int inTransaction = 0;
    int productType = 0;
    int isPublic = 0;
    int isItem = 0;
    int active = 1;     // the row's state as the node's picture shows it
    QString path;
    QString tableName;

    // The node's kind: tableName begins with the given table's name.
    bool IsTable(const QString &table) const { return tableName.startsWith(table); }
};

Q_DECLARE_METATYPE(QZNodeInfo)
