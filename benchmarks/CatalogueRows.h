#pragma once

#include "tests/support/ScratchDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

// The catalogue the benchmarks work on, written straight into a scratch database.
namespace CatalogueRows
{
inline void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// Only the Administrator (id 1) among the agents; categories four levels deep; his free public
// products spread over the categories and the top level, of every type, with the ids 1 to products.
inline void Populate(const ScratchDatabase &database, int categories, int products)
{
    QSqlQuery query(database.Connection());
    Exec(query, "DELETE FROM users WHERE id<>1");
    Exec(query, "DELETE FROM categories");
    Exec(query, "DELETE FROM products");
    Exec(query, QString("INSERT INTO categories (id, parent_id, active, name, path) "
                        "SELECT seq, IF(seq <= 10, 0, seq DIV 4), 1, CONCAT('Category ', seq), CONCAT('/', seq, '/') "
                        "FROM seq_1_to_%1")
                    .arg(categories));
    Exec(query, QString("INSERT INTO products (id, agent_id, category_id, type, active, transaction_executed, public, "
                        "product_name, path_agent, path_category) "
                        "SELECT seq, 1, MOD(seq, %1 + 1), MOD(seq, 4), 1, 0, 1, CONCAT('Product ', seq), '/1/', '/' "
                        "FROM seq_1_to_%2")
                    .arg(categories)
                    .arg(products));
}

// Agents in chains of 50 below the Administrator (id 1), with the ids 2 to agents + 1.
inline void Agents(const ScratchDatabase &database, int agents)
{
    QSqlQuery query(database.Connection());
    Exec(query, QString("INSERT INTO users (id, parent_id, `rank`, active, username, password, path) "
                        "SELECT seq + 1, IF(seq <= %2, 1, seq + 1 - %2), 1, 1, CONCAT('Agent ', seq), SHA1(seq), "
                        "CONCAT('/1/', seq + 1, '/') FROM seq_1_to_%1")
                    .arg(agents)
                    .arg(agents / 50));
}

// A details row for each of the products 1 to products, their cities spread over as many names.
inline void ProductDetails(const ScratchDatabase &database, int products, int cities)
{
    QSqlQuery query(database.Connection());
    Exec(query, QString("INSERT INTO product_details (product_id, country, state, city, district, street_name, "
                        "street_number, total_surface, rooms_number, price, currency, details) "
                        "SELECT seq, 'Country', 'State', CONCAT('City ', MOD(seq, %2)), 'District', 'Street', "
                        "MOD(seq, 90), MOD(seq, 300), MOD(seq, 6), seq * 10, 'Euro', 'Some words about the product' "
                        "FROM seq_1_to_%1")
                    .arg(products)
                    .arg(cities));
}

// The catalogue of a large agency: agents below the Administrator, categories, his products.
const int agents = 2000;
const int categories = 200;
const int products = 100000;

inline void Agency(const ScratchDatabase &database)
{
    Populate(database, categories, products);
    Agents(database, agents);
}
}
