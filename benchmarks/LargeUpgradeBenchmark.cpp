// The upgrade of a database whose pictures hold 2 GB, at the default settings: every ALTER TABLE
// copies its table before it answers, far longer than a statement's timeout, and must still run
// to its end. Set against the same ALTER TABLE of the pictures' table sent directly.
#include "benchmarks/PlainServer.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "platform/settings/Settings.h"
#include "schemator/QZSchemaUnit.h"
#include "tests/support/SchemaFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace Schemator;

namespace
{
// 2,048 pictures of 1 MiB each.
const int pictures = 2048;
const qint64 pictureBytes = 1 << 20;

QString Scalar(QSqlQuery &query, const QString &sql)
{
    PlainRun(query, sql);
    return query.next() ? query.value(0).toString() : QString();
}
}

int main(int argc, char **argv)
{
    const ServerTidy tidy;
    QCoreApplication app(argc, argv);
    std::printf("statement timeout of the settings: %d s\n", Settings::DatabaseCommandTimeout());

    // Built by the setup tool as a new database.
    const SchemaFixture database;
    const QString name = database.Name();
    QSqlDatabase db = PlainServer("benchmark");
    QSqlQuery query(db);
    PlainRun(query, "USE `" + name + "`");
    QElapsedTimer clock;
    clock.start();
    PlainRun(query, QString("INSERT INTO `%1`.product_images (product_id, image_name, img) SELECT seq, CONCAT('img', seq, "
                       "'.jpg'), REPEAT(CHAR(65 + MOD(seq, 26)), %2) FROM seq_1_to_%3")
                   .arg(name)
                   .arg(pictureBytes)
                   .arg(pictures));
    const QString stored = QString("SELECT CONCAT(COUNT(*), ' ', SUM(LENGTH(img))) FROM `%1`.product_images").arg(name);
    const QString before = Scalar(query, stored);
    std::printf("pictures stored in %.1f s: %s bytes\n", clock.elapsed() / 1000.0, qPrintable(before));

    const QZTableDef *images = nullptr;
    for (const QZTableDef &table : QZSchema::Tables())
        if (QString(table.name) == "product_images")
            images = &table;
    clock.restart();
    for (size_t position = 1; position < images->keys.size(); ++position)
        PlainRun(query, "DROP INDEX `" + QZSchema::KeyName(int(position)) + "` ON " + QZSchema::QualifiedName(name, images->name));
    PlainRun(query, QZSchema::UpgradeStatement(*images, name));
    const double direct = clock.elapsed() / 1000.0;

    clock.restart();
    int status = 0;
    try {
        database.Upgrade();
    } catch (const std::exception &error) {
        std::printf("the upgrade failed: %s\n", error.what());
        status = 1;
    }
    const double upgrade = clock.elapsed() / 1000.0;
    const QString after = Scalar(query, stored);
    std::printf("the pictures' ALTER TABLE sent directly: %.1f s; the whole upgrade: %.1f s\n", direct, upgrade);
    if (after != before) {
        std::printf("the pictures changed: %s before, %s after\n", qPrintable(before), qPrintable(after));
        status = 1;
    }
    // The other tables are empty: the copy of the pictures is nearly all of the upgrade.
    Rounds::Summary("large upgrade", upgrade / direct, 1.5);
    return status;
}
