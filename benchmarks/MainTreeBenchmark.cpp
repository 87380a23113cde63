// Builds the main tree of a user with 2,000 agents below him, 200 categories and 100,000 of his
// products, against the same rows fetched with one plain statement per table and no widgets;
// prints the time of each and their ratio (goal: 2 or less). Fails only when the tree's nodes
// and the fetched rows disagree.

#include "benchmarks/CatalogueRows.h"
#include "benchmarks/PlainFetch.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"

#include <QApplication>

#include <cstdio>

namespace
{
const int rounds = 11;
const double goal = 2;

// The same rows as the tree's, one statement per table.
Fetched PlainFetch(const QSqlDatabase &database)
{
    Fetched fetched;
    for (const char *sql : {"SELECT id, parent_id, path, rank, username FROM users WHERE active=1 ORDER BY username",
                            "SELECT id, parent_id, path, name FROM categories WHERE active=1 ORDER BY name",
                            "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE "
                            "agent_id=1 AND active=1 AND transaction_executed=0 ORDER BY type, product_name"})
        fetched.Read(database, sql);
    return fetched;
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    CatalogueRows::Agency(world.database);
    world.LogInAs(1);

    Fetched fetched;
    const Rounds::Result result = Rounds::Run(
        rounds, [&] { fetched = PlainFetch(world.database.Connection()); },
        [] { mainFormDomusterra->InitMainTree(); });
    // A node per row (the root is the user's own), and the two group nodes of sub agents and
    // of categories.
    const qsizetype nodes = MainForm->TreeView1->Nodes().size();
    const long long expected = fetched.rows + 2;

    std::printf("tree nodes:              %lld (%lld from the fetched rows)\n", (long long)nodes, expected);
    std::printf("plain fetch:             %.3f s median, %.3f s best (%lld rows)\n", result.plainMedian,
                result.plainBest, fetched.rows);
    std::printf("InitMainTree:            %.3f s median, %.3f s best\n", result.programMedian, result.programBest);
    std::printf("ratio tree / fetch:      %.2f, median of %d rounds (goal: %.0f or less)\n", result.ratio, rounds, goal);
    Rounds::Summary("main tree", result.ratio, goal);
    return nodes == expected ? 0 : 1;
}
