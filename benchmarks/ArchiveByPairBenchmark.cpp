// The archive of finalized transactions at scale, on the key layout of a new database and then of
// the same database upgraded, beside 2,000,000 archived pictures of other pairs (of 100 bytes
// each, to keep the table quick to make; every one named as one of the pair's):
// - archive delete: the Delete of a finalized pair of 2,000 pictures (1,000 of each product), a
//   details and an owner copy each, under the locks the program takes; goal: 1 second beyond
//   one read of the pair's ids through the pictures' key (the read that finds them);
// - archive values: one product with 16,000 archived pictures, its names and whether it has one
//   of them, as its pictures window asks; goal: 0.2 seconds beyond two of the delete's reads of
//   the pair's ids, since on a new database's layout each of its two reads scans the same key;
// - archive report: the Finalized Transactions report of an agent with 10,000 of 100,000
//   finalized transactions, whose products have 200,000 archived details copies, up to its
//   printing (the program folder holds no report layouts); goal: 2 seconds.
// Each figure is the median of three rounds. A summary line for each on the new database's
// layout; the upgraded database's figures on a note line. Also prints the opening of the pair's
// pictures window, set against the statements that read by product alone. Fails when the pair's
// copies are not all deleted, the product's names or the report's rows are not all read.
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "catalogue/QZProductImagesUnit.h"
#include "foundation/QZChangeUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramWorld.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZReportsTransactionsUnit.h"
#include "transactions/QZTransactionsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

namespace
{
const int archived = 2000000;
const int picturesPerProduct = 1000;
const int mainId = 7001, secondId = 7002;
// The product of many pictures, each named "v<n>.jpg".
const int manyId = 7003, manyPictures = 16000;
// The finalized transactions' products have ids from 5,000,001 up, as the other pairs' pictures
// and details copies; a transaction's main product is one of the first 100,000, its second one
// of the next.
const int finalized = 100000, agents = 10, agent = 2;
const int rounds = 3;

QSqlQuery Run(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

int Count(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query = Run(database, sql);
    return query.next() ? query.value(0).toInt() : -1;
}

double Timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// The median of rounds of work, each after prepare (untimed).
double Median(const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        if (prepare)
            prepare();
        times.push_back(Timed(work));
    }
    return Rounds::Median(times);
}

void WritePair(const QSqlDatabase &database)
{
    for (const int product : {mainId, secondId}) {
        Run(database, QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT %1, "
                              "CONCAT('p', seq, '.jpg'), REPEAT('y', 100) FROM seq_1_to_%2")
                          .arg(product)
                          .arg(picturesPerProduct));
        Run(database, QString("INSERT INTO trans_product_details (product_id, price) VALUES (%1, 10)").arg(product));
        Run(database, QString("INSERT INTO trans_owner_details (product_id, firstname) VALUES (%1, 'Owner')").arg(product));
    }
}

// The agents below the Administrator.
void WriteAgents(const QSqlDatabase &database)
{
    Run(database, QString("INSERT INTO users (id, parent_id, `rank`, username, password, path) SELECT 1 + seq, 1, 1, "
                          "CONCAT('agent', 1 + seq), '', CONCAT('/1/', 1 + seq, '/') FROM seq_1_to_%1")
                      .arg(agents));
}

// The agents' finalized transactions, a tenth each.
void WriteFinalized(const QSqlDatabase &database)
{
    Run(database, QString("INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
                          "transaction_type, executed, main_prod_name, second_prod_name, agent_username, details, "
                          "open_date, finalize_date) SELECT seq MOD 2, 5000000 + seq, 5000000 + %1 + seq, 1, 1, "
                          "2 + seq MOD %2, seq MOD 4, 1, CONCAT('Main ', seq), CONCAT('Second ', seq), "
                          "CONCAT('agent', 2 + seq MOD %2), 'Done', '2020-01-01', '2020-03-01' FROM seq_1_to_%1")
                      .arg(finalized)
                      .arg(agents));
}

// What the window does as it opens: the names, then the first picture's existence and bytes.
void WindowNow()
{
    const QZProductImages pictures(QZProductImages::Archived);
    const QStringList names = pictures.Names(mainId);
    if (names.size() != picturesPerProduct || !pictures.Exists(mainId, names.first())
        || !pictures.Read(mainId, names.first()))
        qFatal("the pair's pictures were not read");
}

// The same by product_id alone, sent directly.
void WindowBefore(const QSqlDatabase &database)
{
    QSqlQuery names = Run(database, QString("SELECT image_name FROM trans_product_images WHERE product_id=%1 "
                                            "ORDER BY image_name ASC")
                                        .arg(mainId));
    names.next();
    const QString first = names.value(0).toString();
    Run(database, QString("SELECT COUNT(*) FROM trans_product_images WHERE product_id=%1 AND image_name='%2'")
                      .arg(mainId)
                      .arg(first));
    Run(database, QString("SELECT img FROM trans_product_images WHERE product_id=%1 AND image_name='%2'")
                      .arg(mainId)
                      .arg(first));
}

struct Figures
{
    double deleteNow = 0, keyScan = 0, values = 0, report = 0, windowNow = 0, windowBefore = 0;

    // Against the key scan of the same layout and moment, so that a busy machine moves both.
    double DeleteGoal() const { return 1 + keyScan; }
    double ValuesGoal() const { return 0.2 + 2 * keyScan; }
};

Figures Measure(const ProgramWorld &world)
{
    const QSqlDatabase database = world.database.Connection();
    Run(database, "ANALYZE TABLE trans_product_images, trans_product_details, trans_owner_details, transactions, "
                  "users");
    Figures figures;
    figures.windowBefore = Timed([&] { WindowBefore(database); });
    figures.windowNow = Timed(WindowNow);

    const QString ofPair = QString("product_id IN (%1, %2)").arg(mainId).arg(secondId);
    figures.keyScan = Median([&] { Run(database, "SELECT id FROM trans_product_images WHERE " + ofPair); });
    // No transaction row, contract or tax: the copies alone.
    figures.deleteNow = Median(
        [&] {
            const QZTableLocks locks(QZArchiveStore::tables);
            QZTransactionsStore::Delete(0, mainId, secondId);
        },
        [&] {
            if (Count(database, "SELECT COUNT(*) FROM trans_product_images WHERE " + ofPair) == 0)
                WritePair(database);
        });
    for (const char *table : {"trans_product_images", "trans_product_details", "trans_owner_details"})
        if (Count(database, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, ofPair)) != 0)
            qFatal("the pair's copies in %s were not deleted", table);
    WritePair(database);

    figures.values = Median([] {
        const QZProductImages pictures(QZProductImages::Archived);
        if (pictures.Names(manyId).size() != manyPictures || !pictures.Exists(manyId, "v8000.jpg"))
            qFatal("the product's pictures were not read");
    });

    figures.report = Median([] {
        const LogCapture log;
        QZReportsTransactions::FinalizedTransactions(true, true, false);
        // The rows the statement read, told before the printing that finds no layout.
        if (!log.Lines().contains(QString::number(finalized / agents)))
            qFatal("the report did not read its %d rows:\n%s", finalized / agents, qPrintable(log.Lines().join('\n')));
    });
    return figures;
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    const QSqlDatabase database = world.database.Connection();
    Run(database, QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT 5000000 + seq, "
                          "CONCAT('p', 1 + seq % %1, '.jpg'), REPEAT('x', 100) FROM seq_1_to_%2")
                      .arg(picturesPerProduct)
                      .arg(archived));
    Run(database, QString("INSERT INTO trans_product_details (product_id, price, currency) SELECT 5000000 + seq, seq, "
                          "'EUR' FROM seq_1_to_%1")
                      .arg(2 * finalized));
    Run(database, QString("INSERT INTO trans_owner_details (product_id, firstname) SELECT 5000000 + seq, 'Owner' FROM "
                          "seq_1_to_%1")
                      .arg(2 * finalized));
    Run(database, QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT %1, "
                          "CONCAT('v', seq, '.jpg'), REPEAT('z', 100) FROM seq_1_to_%2")
                      .arg(manyId)
                      .arg(manyPictures));
    WritePair(database);
    WriteAgents(database);
    world.LogInAs(agent);
    WriteFinalized(database);

    const Figures fresh = Measure(world);
    world.database.Upgrade();
    const Figures upgraded = Measure(world);

    for (const auto &[layout, figures] : {std::pair{"new database", fresh}, std::pair{"upgraded database", upgraded}})
        std::printf("%s: archive delete of the 2,000 copies %.3f s (one read of the pair's ids %.3f s); archive "
                    "values (names and a name's existence, 16,000 copies) %.3f s; archive report (10,000 of 100,000 "
                    "finalized transactions) %.3f s; pictures window open %.3f s (by product alone %.3f s)\n",
                    layout, figures.deleteNow, figures.keyScan, figures.values, figures.report, figures.windowNow,
                    figures.windowBefore);
    std::printf("note: on the upgraded database's layout: archive delete %.2f s (goal at most %.2f), archive values "
                "%.2f s (at most %.2f), archive report %.2f s (at most 2.00)\n",
                upgraded.deleteNow, upgraded.DeleteGoal(), upgraded.values, upgraded.ValuesGoal(), upgraded.report);
    Rounds::Summary("archive delete", fresh.deleteNow, fresh.DeleteGoal());
    Rounds::Summary("archive values", fresh.values, fresh.ValuesGoal());
    Rounds::Summary("archive report", fresh.report, 2);
    return 0;
}
