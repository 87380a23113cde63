/*
 * Reads a table's actual layout from a MySQL-family server into the text notation of the expected
 * schema, so tests compare layouts as string lists. ReadLayout takes columns from
 * information_schema.COLUMNS with defaults normalised by NormalDefault, keys from SHOW INDEX with
 * the USING BTREE flag looked up in the SHOW CREATE TABLE text, and the next auto-increment value
 * from information_schema.TABLES. CreateTexts and Rows give whole-database and row-level snapshots
 * for before/after checks.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "tests/support/ScratchDatabase.h"

// What the server holds for a table, in the notation of the schema's own tables:
// columns "name|type|NULL or NOT NULL|default|comment" (default 'x', NULL, CURRENT_TIMESTAMP,
// auto_increment or none), keys "name|kind|columns|yes or no for USING BTREE".
struct TableLayout
{
    QStringList columns;
    QStringList keys;
    // The table's AUTO_INCREMENT value; stays 0 when the TABLES query returns no row.
    qlonglong nextId = 0;
};

// auto_increment wins over any default; a SQL NULL default means none; the literal text NULL
// becomes NULL except on text, mediumtext and longblob columns, which map to none;
// current_timestamp() becomes CURRENT_TIMESTAMP; any other value is quoted once, so 0 gives '0'
// and an already quoted 'x' stays 'x'.
inline QString NormalDefault(const QSqlQuery &row)
{
    const QString type = row.value("COLUMN_TYPE").toString();
    const QVariant value = row.value("COLUMN_DEFAULT");
    if (row.value("EXTRA").toString().contains("auto_increment"))
        return "auto_increment";
    if (value.isNull())
        return "none";
    const QString text = value.toString();
    if (text == "NULL")
        return type == "text" || type == "mediumtext" || type == "longblob" ? "none" : "NULL";
    if (text == "current_timestamp()")
        return "CURRENT_TIMESTAMP";
    return text.startsWith('\'') ? text : "'" + text + "'";
}

inline TableLayout ReadLayout(const QSqlDatabase &db, const QString &database, const QString &table)
{
    TableLayout layout;
    QSqlQuery query(db);
    query.prepare("SELECT * FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=? AND TABLE_NAME=? "
                  "ORDER BY ORDINAL_POSITION");
    query.addBindValue(database);
    query.addBindValue(table);
    query.exec();
    // One line per column in ordinal order, such as legacy|varchar(8)|NULL|NULL| for a nullable
    // column with no comment.
    while (query.next())
        layout.columns << QStringList{query.value("COLUMN_NAME").toString(), query.value("COLUMN_TYPE").toString(),
                                      query.value("IS_NULLABLE").toString() == "YES" ? "NULL" : "NOT NULL",
                                      NormalDefault(query), query.value("COLUMN_COMMENT").toString()}
                              .join('|');

    query.exec("SHOW CREATE TABLE `" + database + "`.`" + table + "`");
    // Kept only to look for USING BTREE on each key's line; empty when the table does not exist.
    const QString create = query.next() ? query.value(1).toString() : QString();

    query.exec("SHOW INDEX FROM `" + table + "` FROM `" + database + "`");
    QStringList names;
    QHash<QString, QStringList> columns;
    QHash<QString, QString> kinds;
    // SHOW INDEX gives one row per key column in sequence, so columns gather under each name while
    // names keeps the order in which keys first appear.
    while (query.next()) {
        const QString name = query.value("Key_name").toString();
        if (!names.contains(name))
            names << name;
        columns[name] << query.value("Column_name").toString();
        kinds[name] = name == "PRIMARY" ? "PRIMARY KEY"
                    : query.value("Index_type").toString() == "FULLTEXT" ? "FULLTEXT"
                    : query.value("Non_unique").toInt() == 0 ? "UNIQUE"
                                                             : "INDEX";
    }
    for (const QString &name : names) {
        // Matched as a substring, so KEY `name` ( also finds UNIQUE KEY and FULLTEXT KEY lines.
        const QString head = name == "PRIMARY" ? QString("PRIMARY KEY (") : "KEY `" + name + "` (";
        QString btree = "no";
        for (const QString &line : create.split('\n'))
            if (line.contains(head) && line.contains("USING BTREE"))
                btree = "yes";
        layout.keys << QStringList{name, kinds[name], columns[name].join(','), btree}.join('|');
    }

    query.prepare("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA=? AND TABLE_NAME=?");
    query.addBindValue(database);
    query.addBindValue(table);
    query.exec();
    if (query.next())
        layout.nextId = query.value(0).toLongLong();
    return layout;
}

// Every table of a database with its SHOW CREATE TABLE text, for before/after comparisons.
inline QStringList CreateTexts(const QSqlDatabase &db, const QString &database)
{
    QStringList texts;
    QSqlQuery tables(db);
    tables.exec("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + database
                + "' ORDER BY TABLE_NAME");
    while (tables.next()) {
        QSqlQuery create(db);
        create.exec("SHOW CREATE TABLE `" + database + "`.`" + tables.value(0).toString() + "`");
        if (create.next())
            texts << create.value(1).toString();
    }
    return texts;
}

// The rows of a query, values joined by "|", NULL as "NULL", date-times as "yyyy-MM-dd HH:mm:ss".
inline QStringList Rows(const ScratchDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery query(db.Connection());
    // A failed query gives one marker row naming the SQL, so a comparison shows which statement
    // failed instead of an empty list.
    if (!query.exec(sql))
        return {"failed: " + sql};
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column) {
            const QVariant value = query.value(column);
            values << (value.isNull()                        ? QString("NULL")
                       : value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                                                               : value.toString());
        }
        rows << values.join('|');
    }
    return rows;
}
