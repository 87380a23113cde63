// The finalization of a pair whose pictures hold 2 GB (2,048 of 1 MiB, made by the server), at a
// statement timeout of 2 seconds: one click of "Finalize" moves every picture into the archive by
// statements that each copy or delete a batch of pictures of few bytes together, so that none of
// them outlasts the timeout.
// Set against one statement that copies all the pictures, sent directly. Fails when the click
// tells anything, when a picture is not there exactly once, live or archived, or when one was
// copied twice. Needs about 7 GB free in the server's data folder; with less it says so and is
// skipped.
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/OpenedOnPage.h"
#include "tests/transactions/TransactionsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>

namespace
{
const int pictures = 2048;
const qint64 pictureBytes = 1 << 20;
const qint64 diskNeeded = qint64(7) << 30;
// ctest counts the benchmark as skipped.
const int skipped = 77;

QString Scalar(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql) || !query.next())
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0).toString();
}

void Run(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
}

double Seconds(const QElapsedTimer &clock)
{
    return clock.elapsed() / 1000.0;
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const ScopedEnv timeout("DOMUSTERRA_DB_COMMAND_TIMEOUT", "2");
    QApplication application(argc, argv);
    ProgramWorld world;
    const QSqlDatabase database = world.database.Connection();

    const QString folder = Scalar(database, "SELECT @@datadir");
    const QStorageInfo disk(folder);
    if (!disk.isValid()) {
        std::printf("the server's data folder %s cannot be seen from here: its free space is not checked\n",
                    qPrintable(folder));
    } else if (disk.bytesAvailable() < diskNeeded) {
        std::printf("skipped: the server's data folder %s has %.1f GB free, and this benchmark needs %.1f GB\n",
                    qPrintable(folder), double(disk.bytesAvailable()) / (1 << 30), double(diskNeeded) / (1 << 30));
        return skipped;
    }

    const TransactionsScene scene(world);
    ScriptedPrompt prompt;
    OpenCottageWithMansion(world, scene, prompt);
    const QString pair = QString("product_id IN (%1, %2)").arg(scene.cottage).arg(scene.mansion);

    QElapsedTimer clock;
    clock.start();
    Run(database, QString("INSERT INTO product_images (product_id, image_name, img) SELECT IF(MOD(seq, 2), %1, %2), "
                          "CONCAT('picture', seq, '.jpg'), REPEAT(CHAR(65 + MOD(seq, 26)), %3) FROM seq_1_to_%4")
                      .arg(scene.cottage)
                      .arg(scene.mansion)
                      .arg(pictureBytes)
                      .arg(pictures));
    std::printf("pictures stored in %.1f s: %s\n", Seconds(clock),
                qPrintable(Scalar(database, "SELECT CONCAT(COUNT(*), ' pictures, ', SUM(LENGTH(img)), ' bytes') FROM "
                                            "product_images WHERE "
                                            + pair)));

    // The plainest copy: every picture by one statement, into a table of its own that goes again.
    // It runs once before the click, from the live pictures, and once after it, from the archive,
    // since whichever runs first after the pictures were stored finds the disk still writing them.
    const auto plainCopy = [&](const QString &from) {
        QElapsedTimer plainClock;
        plainClock.start();
        Run(database, "CREATE TABLE plain_copy LIKE trans_product_images");
        Run(database, "INSERT INTO plain_copy (product_id, image_name, img) SELECT product_id, image_name, img FROM "
                          + from + " WHERE " + pair);
        const double seconds = Seconds(plainClock);
        Run(database, "DROP TABLE plain_copy");
        return seconds;
    };
    const double plainBefore = plainCopy("product_images");

    const QString before = Scalar(database, "SELECT CONCAT(COUNT(*), ' ', SUM(LENGTH(img))) FROM product_images WHERE "
                                            + pair);
    // The archive gives every copy it takes an id of its own, also to one it lets go again.
    const QString idsGiven = "SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                             "TABLE_NAME = 'trans_product_images'";
    const int firstId = Scalar(database, idsGiven).toInt();
    prompt.requests.clear();
    prompt.Answer(Prompt::Answer::Yes);
    clock.restart();
    MainForm->BitBtn21->click();
    const double finalize = Seconds(clock);
    const double plainAfter = plainCopy("trans_product_images");
    const double plain = std::min(plainBefore, plainAfter);

    // Every picture once, live or archived, and all of them archived.
    const QString both = "SELECT image_name, img FROM product_images WHERE " + pair
                         + " UNION ALL SELECT image_name, img FROM trans_product_images WHERE " + pair;
    const QString once = Scalar(database, "SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT image_name), ' ', "
                                          "SUM(LENGTH(img))) FROM ("
                                              + both + ") AS pictures");
    const QString archived = Scalar(database, "SELECT CONCAT(COUNT(*), ' ', SUM(LENGTH(img))) FROM trans_product_images "
                                              "WHERE "
                                                  + pair);
    const int copies = Scalar(database, idsGiven).toInt() - firstId;
    const QStringList told = prompt.Texts();
    std::printf("statement timeout: %d s\n", db->connection->CommandTimeout);
    std::printf("one statement copying every picture, sent directly: %.1f s before the click, %.1f s after it\n",
                plainBefore, plainAfter);
    std::printf("Finalize, one click: %.1f s; told: %s\n", finalize,
                told.isEmpty() ? "nothing" : qPrintable(told.join(" / ")));
    std::printf("pictures live and archived: %s (count, names, bytes); archived: %s; copies made: %d\n",
                qPrintable(once), qPrintable(archived), copies);

    const QString whole = QString("%1 %2").arg(pictures).arg(qint64(pictures) * pictureBytes);
    const bool held = told == QStringList{"Do you want to \"Finalize\" this transaction?"} && before == whole
                      && once == QString("%1 %1 %2").arg(pictures).arg(qint64(pictures) * pictureBytes)
                      && archived == whole && copies == pictures;
    if (!held)
        std::printf("the finalization did not move every picture once with one click\n");
    // The other tables of the pair hold a row or two: the pictures are nearly all of the work. Set
    // against the faster of the two plain copies.
    Rounds::Summary("large finalize", finalize / plain, 2);
    return held ? 0 : 1;
}
