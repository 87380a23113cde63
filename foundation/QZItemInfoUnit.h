#pragma once

#include <QMetaType>
#include <QString>

// What a list row or combo entry stands for. Kept in the row's or entry's item data.
struct QZItemInfo
{
    int valid = 0;
    int id = 0;
    int parentId = 0;
    int transactionId = 0;
    int categoryId = 0;
    int agentId = 0;
    int mainId = 0;
    int secondId = 0;
    int mainCatId = 0;
    int secondCatId = 0;
    int executed = 0;
    int type = 0;
    int rank = 0;
    int active = 0;
    int isPublic = 0;
    QString tableName;
    QString columnName;
    QString agentPath;
    QString categoryPath;

    // A valid payload of a row of the table.
    static QZItemInfo Of(const QString &table, int rowId, int ofTransaction = 0)
    {
        QZItemInfo info;
        info.valid = 1;
        info.id = rowId;
        info.transactionId = ofTransaction;
        info.tableName = table;
        return info;
    }
};

Q_DECLARE_METATYPE(QZItemInfo)
