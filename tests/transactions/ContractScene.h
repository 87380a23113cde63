#pragma once

#include "tests/support/ScratchDatabase.h"
#include "tests/support/Seed.h"
#include "transactions/QZContractTagsUnit.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

// The two products of a transaction, each with a details row and an owner-details row in
// which every column holds a value of its own, and a third product without either row.
// A text column holds role + table letter + its place in the tag table ("mp03" is the main
// product's city, "so17" the second owner's cnp); the other columns hold the values below.
// Every value is written as the data layer reads it back.
struct ContractScene
{
    explicit ContractScene(const ScratchDatabase &database_) : database(database_)
    {
        for (const char *table : {"products", "product_details", "owner_details", "trans_product_details",
                                  "trans_owner_details"})
            database.Exec(QString("DELETE FROM ") + table);
        const Seed seed(database);
        mainId = seed.Product("Main", 1, 0, 0, true, true);
        secondId = seed.Product("Second", 1, 0, 1, true, true);
        bareId = seed.Product("Bare", 1, 0, 1, true, true);
        tags.Init_pdTagsArray();
        tags.Init_odTagsArray();
        for (const auto &[id, role] : {std::pair{mainId, 'm'}, std::pair{secondId, 's'}}) {
            Insert("product_details", id, tags.pdTags, role, 'p');
            Insert("owner_details", id, tags.odTags, role, 'o');
        }
    }

    // The value that the column holds for the role ('m' or 's'); table 'p' or 'o'.
    QString Value(char role, char table, int place, const QString &column) const
    {
        static const QHash<QString, QStringList> typed = {
            {"total_surface", {"120.5", "80.25"}},         {"level_surface", {"60", "40.125"}},
            {"levels_number", {"2", "3"}},                {"sublevels_number", {"1", "4"}},
            {"apartment_level", {"5", "6"}},              {"rooms_number", {"7", "8"}},
            {"bathrooms_number", {"9", "10"}},            {"rent_period_start", {"2026-03-01", "2026-04-02"}},
            {"rent_period_end", {"2027-03-01", "2027-04-02"}}, {"price", {"125000.5", "99.25"}}};
        if (table == 'p' && typed.contains(column))
            return typed.value(column).at(role == 'm' ? 0 : 1);
        return QString("%1%2%3").arg(role).arg(table).arg(place, 2, 10, QChar('0'));
    }

    // Sets one column of a product's row to a value, NULL for a null one.
    void Set(const QString &table, int productId, const QString &column, const QVariant &value) const
    {
        QSqlQuery query(database.Connection());
        query.prepare("UPDATE " + table + " SET " + column + "=? WHERE product_id=?");
        query.addBindValue(value);
        query.addBindValue(productId);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    const ScratchDatabase &database;
    QZContractTags tags;
    int mainId = 0;
    int secondId = 0;
    int bareId = 0;

private:
    void Insert(const QString &table, int productId, const QList<QZTagRow> &rows, char role, char letter) const
    {
        QStringList columns{"product_id"};
        QVariantList values{productId};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            columns << rows[i].column;
            values << Value(role, letter, int(i + 1), rows[i].column);
        }
        QSqlQuery query(database.Connection());
        query.prepare("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES ("
                      + QStringList(columns.size(), "?").join(", ") + ")");
        for (const QVariant &value : std::as_const(values))
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
};
