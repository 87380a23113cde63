// Rebuilds the Transactions tab of a user with 200 categories in four levels, 100,000 free
// products and 1,000 opened transactions; prints the best time over several runs and the
// statements each rebuild sent to the server.

#include "benchmarks/CatalogueRows.h"
#include "foundation/MainUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace
{
const int categories = 200;
const int products = 100000;
const int opened = 1000;
const int runs = 5;

using CatalogueRows::Exec;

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    Populate(world.database);
    world.LogInAs(1);

    double best = 1e9;
    long long statements = 0;
    for (int run = 0; run < runs; ++run) {
        const long long before = Questions();
        QElapsedTimer timer;
        timer.start();
        mainFormTransactions->InitTransactions();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        // Less the one statement that reads the count.
        statements = Questions() - before - 1;
    }
    const qsizetype nodes = MainForm->TreeView2->Nodes().size();
    const qsizetype expected = 1 + categories + products + 2 * opened;

    std::printf("tree nodes:              %lld (%lld expected)\n", (long long)nodes, (long long)expected);
    std::printf("InitTransactions:        %.3f s (best of %d)\n", best, runs);
    std::printf("statements sent:         %lld per rebuild\n", statements);
    return nodes == expected ? 0 : 1;
}
