// Builds the main tree of a user with 2,000 agents below him, 200 categories and 100,000 of his
// products, and fetches the same rows with one plain statement per table and no widgets;
// prints the best time of each over several runs and their ratio (goal: 2 or less).

#include "benchmarks/CatalogueRows.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace
{
const int agents = 2000;
const int categories = 200;
const int products = 100000;
const int runs = 5;

using CatalogueRows::Exec;

// Agents in 40 chains of 50 below the Administrator (id 1) beside the catalogue's rows.
void Populate(const ScratchDatabase &database)
{
    CatalogueRows::Populate(database, categories, products);
    QSqlQuery query(database.Connection());
    Exec(query, QString("INSERT INTO users (id, parent_id, `rank`, active, username, password, path) "
                        "SELECT seq + 1, IF(seq <= 40, 1, seq + 1 - 40), 1, 1, CONCAT('Agent ', seq), SHA1(seq), "
                        "CONCAT('/1/', seq + 1, '/') FROM seq_1_to_%1")
                    .arg(agents));
}

// The same rows as the tree's, one statement per table, each value read once.
long long PlainFetch(const QSqlDatabase &database)
{
    long long sum = 0;
    for (const char *sql : {"SELECT id, parent_id, path, rank, username FROM users WHERE active=1 ORDER BY username",
                            "SELECT id, parent_id, path, name FROM categories WHERE active=1 ORDER BY name",
                            "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE "
                            "agent_id=1 AND active=1 AND transaction_executed=0 ORDER BY type, product_name"}) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        Exec(query, sql);
        const int columns = query.record().count();
        while (query.next())
            for (int column = 0; column < columns; ++column)
                sum += query.value(column).toString().size();
    }
    return sum;
}

double Seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    Populate(world.database);
    world.LogInAs(1);
    const qsizetype nodes = MainForm->TreeView1->Nodes().size();
    const qsizetype expected = 1 + 1 + agents + 1 + categories + products;

    double tree = 1e9, plain = 1e9;
    long long fetched = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        fetched = PlainFetch(world.database.Connection());
        plain = std::min(plain, Seconds(timer));
        timer.restart();
        mainFormDomusterra->InitMainTree();
        tree = std::min(tree, Seconds(timer));
    }

    std::printf("tree nodes:              %lld (%lld expected)\n", (long long)nodes, (long long)expected);
    std::printf("plain fetch:             %.3f s (best of %d; %lld characters read)\n", plain, runs, fetched);
    std::printf("InitMainTree:            %.3f s (best of %d)\n", tree, runs);
    std::printf("ratio tree / fetch:      %.2f (goal: 2 or less)\n", tree / plain);
    return nodes == expected ? 0 : 1;
}
