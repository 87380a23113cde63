// Finalize of a pair of 200 pictures beside an archive of 4 GiB of other pairs' pictures, all
// named as one of the pair's, at a statement timeout of 2 seconds: no statement of Finalize may
// read the other pairs' pictures, on the archive's key layout of a new database and on that of an
// upgraded one. As in an archive that has lived for years, some of the pictures were stored into
// the room that deleted rows left, each in a thousand pieces, which makes them slow to read.
// Needs about 6 GB free in the server's data folder; with less it is skipped.
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/OpenedOnPage.h"
#include "tests/transactions/TransactionsScene.h"

#include <QPushButton>
#include <QStorageInfo>
#include <QtTest>

#include <memory>

namespace
{
const int archivedPictures = 4096;
const qint64 archivedBytes = 1 << 20;
// Small rows, every other one deleted: the room of 500,000 rows of 1,000 bytes.
const int smallRows = 1000000;
const qint64 diskNeeded = qint64(6) << 30;
}

class LargeArchiveFinalizeTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        const QStorageInfo disk(Scalar("SELECT @@datadir").toString());
        if (disk.isValid() && disk.bytesAvailable() < diskNeeded)
            QSKIP(qPrintable(QString("the server's data folder has %1 GB free, and this test needs %2 GB")
                                 .arg(double(disk.bytesAvailable()) / (1 << 30), 0, 'f', 1)
                                 .arg(double(diskNeeded) / (1 << 30), 0, 'f', 1)));
    }

    void cleanup()
    {
        Exec("TRUNCATE TABLE trans_product_images");
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theArchiveOfOtherPairsIsNotRead_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("keys of a new database") << false;
        QTest::newRow("keys of an upgraded database") << true;
    }

    void theArchiveOfOtherPairsIsNotRead()
    {
        QFETCH(bool, upgraded);
        const TransactionsScene scene(*world);
        if (upgraded) {
            const QString byName = Scalar("SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                          "DATABASE() AND TABLE_NAME = 'trans_product_images' AND COLUMN_NAME = "
                                          "'image_name'")
                                       .toString();
            Exec("ALTER TABLE trans_product_images DROP PRIMARY KEY, ADD PRIMARY KEY (id), DROP INDEX `" + byName
                 + "`, ADD INDEX (product_id, image_name)");
        }
        // Other pairs' pictures, all named as the pair's first, stored by the server, the first
        // of them into the room of deleted rows.
        Exec(QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT 5000000 + seq, "
                     "'small.jpg', REPEAT('s', 1000) FROM seq_1_to_%1")
                 .arg(smallRows));
        Exec("DELETE FROM trans_product_images WHERE MOD(id, 2) = 0");
        Exec(QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT 100000 + seq, '1.jpg', "
                     "REPEAT(CHAR(65 + MOD(seq, 26)), %1) FROM seq_1_to_%2")
                 .arg(archivedBytes)
                 .arg(archivedPictures));
        // 1.jpg to 100.jpg for each product of the pair, each of its own bytes.
        Exec(QString("INSERT INTO product_images (product_id, image_name, img) SELECT IF(seq <= 100, %1, %2), "
                     "CONCAT(MOD(seq - 1, 100) + 1, '.jpg'), REPEAT(CHAR(65 + MOD(seq, 26)), 1000 + seq) FROM "
                     "seq_1_to_200")
                 .arg(scene.cottage)
                 .arg(scene.mansion));
        const QString pair = QString("product_id IN (%1, %2)").arg(scene.cottage).arg(scene.mansion);
        const QString pictures = "SELECT product_id, image_name, MD5(img) FROM %1 WHERE " + pair
                                 + " ORDER BY product_id, image_name";
        const QString live = scene.Rows(pictures.arg("product_images"));
        const QString others = "SELECT image_name, COUNT(*), SUM(LENGTH(img)) FROM trans_product_images WHERE "
                               "product_id > 100000 GROUP BY image_name";
        const QString othersBefore = scene.Rows(others);

        ScriptedPrompt prompt;
        OpenCottageWithMansion(*world, scene, prompt);
        prompt.Answer(Prompt::Answer::Yes);
        MainForm->BitBtn21->click();

        QCOMPARE(prompt.Texts(), (QStringList{"Do you want to initiate a new transaction.",
                                              "Do you want to \"Finalize\" this transaction?"}));
        QCOMPARE(scene.Rows(pictures.arg("trans_product_images")), live);
        QCOMPARE(scene.Rows(pictures.arg("product_images")), QString());
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_product_images WHERE " + pair).toInt(), 200);
        QCOMPARE(scene.Rows(others), othersBefore);
        QCOMPARE(Scalar(QString("SELECT executed FROM transactions WHERE main_id=%1").arg(scene.cottage)).toInt(), 1);
    }
};

QTEST_MAIN(LargeArchiveFinalizeTest)
#include "LargeArchiveFinalizeTest.moc"
