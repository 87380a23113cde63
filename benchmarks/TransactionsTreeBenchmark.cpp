// Rebuilds the Transactions tab of a user with 200 categories in four levels, 100,000 free
// products and 1,000 opened transactions, against the same rows fetched with one plain
// statement each and no widgets; prints the time of each, their ratio (goal: 2 or less) and the
// statements each rebuild sent to the server. Fails only when the tree's nodes and the fetched
// rows disagree.

#include "benchmarks/CatalogueRows.h"
#include "benchmarks/PlainFetch.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QApplication>

#include <cstdio>
#include <tuple>

namespace
{
const int opened = 1000;
const int rounds = 11;
const double goal = 2;

using CatalogueRows::categories;
using CatalogueRows::Exec;
using CatalogueRows::products;

// The catalogue's rows; each opened transaction a main product with its partner.
void Populate(const ScratchDatabase &database)
{
    CatalogueRows::Populate(database, categories, products);
    QSqlQuery query(database.Connection());
    // Main products (Seller or Offer for Rent, roles 1 and 3) at products + n, their partners
    // (Buyer or Ask to Rent, roles 2 and 4) at products + opened + n, each pointing at the other.
    for (const auto &[id, type, role, partner, name] :
         {std::tuple{products, "2 * MOD(seq, 2)", "1 + 2 * MOD(seq, 2)", products + opened, "Main"},
          std::tuple{products + opened, "1 + 2 * MOD(seq, 2)", "2 + 2 * MOD(seq, 2)", products, "Second"}})
        Exec(query, QString("INSERT INTO products (id, agent_id, category_id, type, active, transaction_executed, "
                            "transaction_type, trs_associated_id, public, product_name, path_agent, path_category) "
                            "SELECT %1 + seq, 1, MOD(seq, %2 + 1), %3, 1, 1, %4, %5 + seq, 1, CONCAT('%6 ', seq), "
                            "'/1/', '/' FROM seq_1_to_%7")
                        .arg(id)
                        .arg(categories)
                        .arg(QString::fromLatin1(type))
                        .arg(QString::fromLatin1(role))
                        .arg(partner)
                        .arg(name)
                        .arg(opened));
}

// The same rows as the tree's: the active categories, the opened pairs (one row each, the partner
// beside its main product) and the free products.
Fetched PlainFetch(const QSqlDatabase &database)
{
    Fetched fetched;
    for (const char *sql :
         {"SELECT id, parent_id, path, name, active FROM categories WHERE active=1 ORDER BY name",
          "SELECT m.id, m.agent_id, m.category_id, m.product_name, m.type, m.public, s.id, s.agent_id, "
          "s.product_name, s.type, s.public FROM products m LEFT JOIN products s ON s.id=m.trs_associated_id "
          "WHERE m.agent_id=1 AND m.transaction_executed=1 AND (m.transaction_type=1 OR m.transaction_type=3) "
          "ORDER BY m.type, m.product_name",
          "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE (agent_id=1 OR "
          "public=1) AND active=1 AND transaction_executed=0 ORDER BY type, product_name"})
        fetched.Read(database, sql);
    return fetched;
}

// The statements this connection has sent to the server so far.
long long Questions()
{
    return QZSql::FirstRow<long long>(
               "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME=:p_name",
               {{"p_name", "QUESTIONS"}}, [](const QZRow &row) { return row.Text("VARIABLE_VALUE").toLongLong(); })
        .value_or(0);
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    Populate(world.database);
    world.LogInAs(1);

    // Less the one statement that reads the count.
    const long long before = Questions();
    mainFormTransactions->InitTransactions();
    const long long statements = Questions() - before - 1;

    Fetched fetched;
    const Rounds::Result result = Rounds::Run(
        rounds, [&] { fetched = PlainFetch(world.database.Connection()); },
        [] { mainFormTransactions->InitTransactions(); });
    // A node per category and free product, two per opened pair, and the root.
    const qsizetype nodes = MainForm->TreeView2->Nodes().size();
    const long long expected = 1 + fetched.rows + opened;

    std::printf("tree nodes:              %lld (%lld from the fetched rows)\n", (long long)nodes, expected);
    std::printf("plain fetch:             %.3f s median, %.3f s best (%lld rows)\n", result.plainMedian,
                result.plainBest, fetched.rows);
    std::printf("InitTransactions:        %.3f s median, %.3f s best\n", result.programMedian, result.programBest);
    std::printf("statements sent:         %lld per rebuild\n", statements);
    std::printf("ratio tree / fetch:      %.2f, median of %d rounds (goal: %.0f or less)\n", result.ratio, rounds, goal);
    Rounds::Summary("transactions tree", result.ratio, goal);
    return nodes == expected ? 0 : 1;
}
