#pragma once

#include "tests/support/ScratchDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

// The rows the tree benchmarks build their trees from, written straight into a scratch database.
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
}
