// Rebuilds the Transactions tab of a user with 200 categories in four levels, 100,000 free
// products and 1,000 opened transactions; prints the best time over several runs and the
// statements each rebuild sent to the server.

#include "foundation/MainUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace
{
const int categories = 200;
const int products = 100000;
const int opened = 1000;
const int runs = 5;

void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// Categories four levels deep; free products of every type over the categories and the top
// level; each opened transaction a main product with its partner.
void Populate(const ScratchDatabase &database)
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
    // Main products (Seller or Offer for Rent) at products + n, their partners at products + opened + n.
    Exec(query, QString("INSERT INTO products (id, agent_id, category_id, type, active, transaction_executed, "
                        "transaction_type, trs_associated_id, public, product_name, path_agent, path_category) "
                        "SELECT %1 + seq, 1, MOD(seq, %2 + 1), 2 * MOD(seq, 2), 1, 1, 1 + 2 * MOD(seq, 2), "
                        "%1 + %3 + seq, 1, CONCAT('Main ', seq), '/1/', '/' FROM seq_1_to_%3")
                    .arg(products)
                    .arg(categories)
                    .arg(opened));
    Exec(query, QString("INSERT INTO products (id, agent_id, category_id, type, active, transaction_executed, "
                        "transaction_type, trs_associated_id, public, product_name, path_agent, path_category) "
                        "SELECT %1 + %3 + seq, 1, MOD(seq, %2 + 1), 1 + 2 * MOD(seq, 2), 1, 1, 2 + 2 * MOD(seq, 2), "
                        "%1 + seq, 1, CONCAT('Second ', seq), '/1/', '/' FROM seq_1_to_%3")
                    .arg(products)
                    .arg(categories)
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
