// The finalized transaction's Delete and the opening of its pictures window, beside 2,000,000
// archived pictures of other pairs (of 100 bytes each, to keep the table quick to make; every one
// named as one of the pair's), on the key layout of a new database and then of the same database
// upgraded. The pair keeps 200 pictures (100 of each product), a details and an owner copy each.
// Each is set against the statements that read by product_id alone, sent directly as the program
// sent them before: a first id per statement for the delete, the names and one picture by
// product_id and name for the window.
#include "catalogue/QZProductImagesUnit.h"
#include "foundation/QZChangeUnit.h"
#include "tests/support/ProgramWorld.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace
{
const int archived = 2000000;
const int picturesPerProduct = 100;
const int mainId = 7001, secondId = 7002;

QSqlQuery Run(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query;
}

double Timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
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

// The statements before: a first id of the pair per statement, then the row by it.
void DeleteOneByOneBefore(const QSqlDatabase &database, const QString &table)
{
    const QString ofBoth = QString("(product_id=%1 OR product_id=%2)").arg(mainId).arg(secondId);
    for (;;) {
        QSqlQuery first = Run(database, "SELECT id FROM " + table + " WHERE " + ofBoth + " LIMIT 1");
        if (!first.next())
            return;
        Run(database, "DELETE FROM " + table + " WHERE id=" + first.value(0).toString() + " AND " + ofBoth);
    }
}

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

// What the window does as it opens: the names, then the first picture's existence and bytes.
void WindowNow()
{
    const QZProductImages pictures(QZProductImages::Archived);
    const QStringList names = pictures.Names(mainId);
    if (names.size() != picturesPerProduct || !pictures.Exists(mainId, names.first())
        || !pictures.Read(mainId, names.first()))
        qFatal("the pair's pictures were not read");
}

void Measure(const ProgramWorld &world, const char *layout)
{
    const QSqlDatabase database = world.database.Connection();
    Run(database, "ANALYZE TABLE trans_product_images, trans_product_details, trans_owner_details");
    const double windowBefore = Timed([&] { WindowBefore(database); });
    const double windowNow = Timed(WindowNow);
    const double deleteBefore = Timed([&] {
        for (const QString &table : {"trans_owner_details", "trans_product_details", "trans_product_images"})
            DeleteOneByOneBefore(database, table);
    });
    WritePair(database);
    // No transaction row, contract or tax: the copies alone, under the locks the program takes.
    const double deleteNow = Timed([&] {
        const QZTableLocks locks(QZArchiveStore::tables);
        QZTransactionsStore::Delete(0, mainId, secondId);
    });
    QSqlQuery left = Run(database, QString("SELECT COUNT(*) FROM trans_product_images WHERE product_id IN (%1, %2)")
                                       .arg(mainId)
                                       .arg(secondId));
    if (!left.next() || left.value(0).toInt() != 0)
        qFatal("the pair's pictures were not deleted");
    std::printf("%s: pictures window open %.3f s (before %.3f s); delete of the 200 copies %.3f s (before %.3f s)\n",
                layout, windowNow, windowBefore, deleteNow, deleteBefore);
    WritePair(database);
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    const QSqlDatabase database = world.database.Connection();
    Run(database, QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT 5000000 + seq, "
                          "CONCAT('p', 1 + seq % %1, '.jpg'), REPEAT('x', 100) FROM seq_1_to_%2")
                      .arg(picturesPerProduct)
                      .arg(archived));
    Run(database, "INSERT INTO trans_product_details (product_id, price) SELECT 5000000 + seq, 10 FROM seq_1_to_200000");
    Run(database, "INSERT INTO trans_owner_details (product_id, firstname) SELECT 5000000 + seq, 'Owner' FROM "
                  "seq_1_to_200000");
    WritePair(database);
    Measure(world, "new database");
    world.database.Upgrade();
    Measure(world, "upgraded database");
    return 0;
}
