#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <utility>

// The plainest reading of rows: one forward-only QSqlQuery per statement, each value read once as
// text, one column of every row kept (the first unless named) to compare with what the program
// made of them.
struct Fetched
{
    long long rows = 0;
    long long characters = 0;
    QStringList keys;
    // With keepRows, the column names and every row's values as read.
    bool keepRows = false;
    QStringList names;
    QList<QStringList> table;

    void Read(const QSqlDatabase &database, const QString &sql, const QList<QPair<QString, QVariant>> &values = {},
              const QString &key = QString())
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        // Bound values need a prepared statement; without any the text goes as it is.
        bool done = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
        if (done && !values.isEmpty()) {
            for (const auto &[name, value] : values)
                query.bindValue(":" + name, value);
            done = query.exec();
        }
        if (!done)
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        const int columns = query.record().count();
        const int keyAt = key.isEmpty() ? 0 : query.record().indexOf(key);
        if (keyAt < 0)
            qFatal("%s: no column %s", qPrintable(sql), qPrintable(key));
        if (keepRows)
            for (int column = 0; column < columns; ++column)
                names << query.record().fieldName(column);
        QStringList row;
        while (query.next()) {
            ++rows;
            keys << query.value(keyAt).toString();
            for (int column = 0; column < columns; ++column) {
                const QString value = query.value(column).toString();
                characters += value.size();
                if (keepRows)
                    row << value;
            }
            if (keepRows)
                table << std::exchange(row, {});
        }
    }
};
