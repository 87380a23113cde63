// The upgrade of a full database: each table's step through the setup tool, beside the time the
// server takes for the same index drops, ALTER TABLE statements and reference rows sent directly.
#include "benchmarks/PlainServer.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "schemator/QZDomusterraUnit.h"
#include "schemator/QZSeedRowsUnit.h"
#include "tests/support/SchemaFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

using namespace Schemator;

namespace
{
// The categories question of the upgrade: the tree stays as it is.
class AnswerNo : public Prompt::Responder
{
public:
    // Every request gets No with empty details, whatever it asks, so the upgrade never waits on a
    // person.
    Prompt::Reply Respond(const Prompt::Request &) override { return {Prompt::Answer::No, {}}; }
};

// Takes the time at each "Updated tables [ k of 20 ]".
class TableTimer : public QZBuildObserver
{
public:
    // Only Tables lines are timed. Each mark is in nanoseconds since main starts the clock.
    void ShowStatus(QZBuildLine line, const QString &) override
    {
        // main reads marks[k] and marks[k + 1] for each table k. The upgrade must therefore report
        // Tables once more than there are tables, the first mark standing before the first table's
        // step.
        if (line == QZBuildLine::Tables)
            marks << clock.nsecsElapsed();
    }
    QElapsedTimer clock;
    QList<qint64> marks;
};

// The statement below replaces this connection's whole sql_mode list with that single flag. The
// change holds for this session only.
QSqlDatabase Connect()
{
    QSqlDatabase db = PlainServer("benchmark");
    QSqlQuery session(db);
    session.exec("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'");
    return db;
}

// Runs every statement on one connection in the order listed.
void Fill(QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    // USE sends the unqualified table names below into the scratch database. The default stays on
    // this connection after Fill returns.
    PlainRun(query, "USE `" + name + "`");
    // The ranges match one another. For example, users get ids 2..2001 (seq + 1), and agent_id 2 +
    // seq % 2000 falls in the same 2..2001. The 20,000 transactions take main_id 1, 3, … and
    // second_id 2, 4, …, together 1..40,000.
    const QStringList statements{
        "INSERT INTO users (id, parent_id, username, password, firstname, lastname, email, path) "
        "SELECT seq + 1, 1, CONCAT('agent', seq), SHA1(seq), 'First', 'Last', CONCAT('a', seq, '@x.example'), "
        "CONCAT('/1/', seq + 1, '/') FROM seq_1_to_2000",
        "INSERT INTO categories (parent_id, active, name, path) SELECT 0, 1, CONCAT('Category ', seq), '' "
        "FROM seq_1_to_200",
        "UPDATE categories SET path = CONCAT('/', id, '/') WHERE path = ''",
        "INSERT INTO products (agent_id, category_id, type, product_name, path_agent, path_category) "
        "SELECT 2 + seq % 2000, 1 + seq % 232, seq % 4, CONCAT('Product ', seq), CONCAT('/1/', 2 + seq % 2000, '/'), "
        "CONCAT('/', 1 + seq % 232, '/') FROM seq_1_to_100000",
        "INSERT INTO product_details (product_id, country, state, city, district, street_name, street_number, "
        "total_surface, level_surface, rooms_number, price, currency, details) SELECT seq, 'Country', 'State', "
        "CONCAT('City ', seq % 500), 'District', 'Street', seq % 90, seq % 300, seq % 100, seq % 6, seq * 10, "
        "'Euro', 'Some words about the product' FROM seq_1_to_100000",
        "INSERT INTO owner_details (product_id, firstname, lastname, cnp, country, city, homephone, email, details) "
        "SELECT seq, 'Ann', CONCAT('Owner ', seq), seq, 'Country', CONCAT('City ', seq % 500), '000-000-000-0000', "
        "CONCAT('o', seq, '@x.example'), 'Owner notes' FROM seq_1_to_100000",
        "INSERT INTO product_images (product_id, image_name, img) SELECT seq, CONCAT('img', seq, '.jpg'), "
        "REPEAT('x', 512) FROM seq_1_to_100000",
        "INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
        "transaction_type, executed, main_prod_name, second_prod_name, agent_username, details, open_date, "
        "finalize_date) SELECT 1, seq * 2 - 1, seq * 2, 1, 2, 2 + seq % 2000, 0, 1, CONCAT('Main ', seq), "
        "CONCAT('Second ', seq), 'agent', 'done', '2020-01-01' + INTERVAL seq MINUTE, "
        "'2020-03-01' + INTERVAL seq MINUTE FROM seq_1_to_20000",
        "INSERT INTO trans_product_details (product_id, country, city, price, currency, details) "
        "SELECT 200000 + seq, 'Country', CONCAT('City ', seq % 500), seq * 10, 'Euro', 'Archived' "
        "FROM seq_1_to_40000",
        "INSERT INTO trans_owner_details (product_id, firstname, lastname, email, details) "
        "SELECT 200000 + seq, 'Ann', CONCAT('Owner ', seq), 'o@x.example', 'Archived' FROM seq_1_to_40000",
        "INSERT INTO trans_product_images (product_id, image_name, img) SELECT 200000 + seq, "
        "CONCAT('img', seq, '.jpg'), REPEAT('x', 512) FROM seq_1_to_40000",
        "INSERT INTO trans_tax (transaction_id, type, value, name) SELECT seq, seq % 2, 19, 'VAT' "
        "FROM seq_1_to_20000",
        "INSERT INTO trans_contracts (transaction_id, name, contract) SELECT seq, 'contract.rtf', REPEAT('c', 512) "
        "FROM seq_1_to_20000",
    };
    // Order matters: the categories UPDATE relies on the INSERT above it having left path empty.
    for (const QString &sql : statements)
        PlainRun(query, sql);
}

// The statements of one table's upgrade, sent as they are: index drops, the ALTER TABLE, and for
// the reference tables their rows again.
void Direct(QSqlDatabase &db, const QString &name, const QZTableDef &table, const QByteArray &picture)
{
    QSqlQuery query(db);
    const QString qualified = QZSchema::QualifiedName(name, table.name);
    // Starts at 1, so the table's first key is left in place and one index is dropped for each
    // later key.
    for (size_t position = 1; position < table.keys.size(); ++position)
        PlainRun(query, "DROP INDEX `" + QZSchema::KeyName(int(position)) + "` ON " + qualified);
    PlainRun(query, QZSchema::UpgradeStatement(table, name));
    const QString base = QZSeedRows::UrlBase();
    // A seeded table is emptied before its rows go in again, so each call inserts the same rows
    // into an empty table.
    switch (table.seed) {
    case QZSeed::Countries: PlainRun(query, "TRUNCATE TABLE " + qualified); PlainRun(query, QZSeedRows::CountriesStatement(name)); break;
    case QZSeed::Currency: PlainRun(query, "TRUNCATE TABLE " + qualified); PlainRun(query, QZSeedRows::CurrenciesStatement(name)); break;
    case QZSeed::UsStates: PlainRun(query, "TRUNCATE TABLE " + qualified); PlainRun(query, QZSeedRows::UsStatesStatement(name)); break;
    // Three URLs are bound on one base, for instance base + "update/update.php".
    case QZSeed::Options:
        PlainRun(query, "TRUNCATE TABLE " + qualified);
        query.prepare(QZSeedRows::OptionsStatement(name));
        query.bindValue(":p_url_base", base);
        query.bindValue(":p_url_update", base + "update/update.php");
        query.bindValue(":p_url_update_prod", base + "update/update_product.php");
        query.exec();
        break;
    // REPLACE keeps the single row with id 1 without a truncate; the picture bytes are bound by
    // position.
    case QZSeed::ProductImage:
        query.prepare("REPLACE INTO " + qualified + " VALUES(1,0,'no_image.gif',?)");
        query.addBindValue(picture);
        query.exec();
        break;
    // Tables without seed rows get only the index drops and the ALTER TABLE.
    default: break;
    }
}
}

int main(int argc, char **argv)
{
    // Made first, so that every database made afterwards is dropped however the run ends.
    const ServerTidy tidy;
    QCoreApplication app(argc, argv);
    QFile pictureFile(Settings::ProgramFolder() + "no_image.gif");
    // Stops before the scratch database is built if the picture cannot be read.
    if (!pictureFile.open(QIODevice::ReadOnly))
        qFatal("no_image.gif is missing from %s", qPrintable(Settings::ProgramFolder()));
    const QByteArray picture = pictureFile.readAll();

    // Built by the setup tool as a new database.
    const SchemaFixture database;
    const QString name = database.Name();
    QSqlDatabase db = Connect();
    AnswerNo answer;
    // answer is a local, so the responder is cleared again before main returns.
    Prompt::SetResponder(&answer);
    QElapsedTimer fillClock;
    fillClock.start();
    Fill(db, name);
    std::printf("database %s filled in %.1f s\n", qPrintable(name), fillClock.elapsed() / 1000.0);

    const std::vector<QZTableDef> &tables = QZSchema::Tables();
    // Each entry sums two samples, one taken before the upgrade and one after; the per-table line
    // divides by 2.
    QList<qint64> direct(int(tables.size()), 0);
    auto directRun = [&] {
        for (size_t k = 0; k < tables.size(); ++k) {
            QElapsedTimer clock;
            clock.start();
            Direct(db, name, tables[k], picture);
            direct[int(k)] += clock.nsecsElapsed();
        }
    };
    directRun();

    TableTimer timer;
    QZDomusterra upgrader(timer, {}, 0);
    upgrader.Init("127.0.0.1", name);
    // Started right before the upgrade, so upgradeTotal and every mark share one origin.
    timer.clock.start();
    upgrader.CreateOrUpdateDatabase();
    const qint64 upgradeTotal = timer.clock.nsecsElapsed();

    directRun();  // a second sample after the upgrade, on the same rows

    std::printf("%-24s %12s %12s\n", "table", "upgrade ms", "direct ms");
    qint64 upgradeTables = 0, directTotal = 0;
    for (size_t k = 0; k < tables.size(); ++k) {
        // For example, marks of 40 ms and 55 ms around a table give a 15 ms step.
        const qint64 step = timer.marks[int(k) + 1] - timer.marks[int(k)];
        const qint64 server = direct[int(k)] / 2;
        upgradeTables += step;
        directTotal += server;
        std::printf("%-24s %12.1f %12.1f\n", tables[k].name, step / 1e6, server / 1e6);
    }
    std::printf("%-24s %12.1f %12.1f\n", "tables", upgradeTables / 1e6, directTotal / 1e6);
    // Overhead is measured against the sum of the averaged direct times. 1,100 ms against 1,000 ms
    // prints 10.0 % and gives the ratio 1.10, which is exactly the goal.
    std::printf("whole upgrade run: %.1f ms; overhead over the direct statements: %.1f %%\n", upgradeTotal / 1e6,
                100.0 * double(upgradeTotal - directTotal) / double(directTotal));
    // The upgrade's own overhead stays within 10 % of the server's time.
    Rounds::Summary("upgrade", double(upgradeTotal) / double(directTotal), 1.10);

    Prompt::SetResponder(nullptr);
    return 0;
}
