// A new database built by the setup tool: the twenty tables, their seed rows and the
// failures of the build.
#include "platform/errors/Exception.h"
#include "schemator/QZDomusterraUnit.h"
#include "schemator/QZSchemaUnit.h"
#include "schemator/QZSeedRowsUnit.h"
#include "tests/schemator/ExpectedSchema.h"
#include "tests/schemator/TableLayout.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

using namespace Schemator;

namespace
{
// A builder on an existing scratch database, without pauses.
struct Builder
{
    explicit Builder(const QString &name, const QStringList &arguments = {}) : builder(observer, arguments, 0)
    {
        builder.Init("127.0.0.1", name);
    }
    // Must stay declared before builder, because members are built in declaration order and
    // builder's constructor takes this observer.
    QZBuildObserver observer;
    QZDomusterra builder;
};
}

// The shared fixture is built once and read by most slots. Slots that change settings or
// categories build their own SchemaFixture, so the shared data keeps its seeded state.
class Schema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void freshTable_data();
    void freshTable();
    void seedCounts();
    void categoryTree();
    void referenceRows();
    void optionsFromSettings();
    void administrator_data();
    void administrator();
    void defaultCategoriesAgain();
    void childrenOfMovedParent();
    void transactionsInOneSecond();
    void missingPictureStopsBuild();
    void existingTableRaises();
    void silentRefusals();
    void lockRefusedAsBusyLeavesTheSessionAsItWas();

private:
    std::unique_ptr<SchemaFixture> fixture;
};

void Schema::initTestCase()
{
    // Builds the shared database that the layout and seed checks inspect.
    fixture = std::make_unique<SchemaFixture>();
}

void Schema::freshTable_data()
{
    QTest::addColumn<QString>("table");
    // One data row per expected table, named after the table, so a failure names the table.
    for (const ExpectedTable &table : CreatedTables())
        QTest::newRow(qPrintable(table.name)) << table.name;
}

void Schema::freshTable()
{
    QFETCH(QString, table);
    const ExpectedTable &expected = CreatedTable(table);
    // Compares the columns, the keys and the next auto-increment id with the expected layout for
    // that table.
    const TableLayout actual = ReadLayout(fixture->Connection(), fixture->Name(), table);
    QCOMPARE(actual.columns, expected.columns);
    QCOMPARE(actual.keys, expected.keys);
    QCOMPARE(actual.nextId, expected.nextId);

    QSqlQuery query(fixture->Connection());
    // The second column of SHOW CREATE TABLE holds the full statement, which must name MyISAM and
    // latin1.
    QVERIFY(query.exec("SHOW CREATE TABLE `" + table + "`") && query.next());
    QVERIFY(query.value(1).toString().contains(") ENGINE=MyISAM"));
    QVERIFY(query.value(1).toString().contains("DEFAULT CHARSET=latin1"));
}

void Schema::seedCounts()
{
    const QList<QPair<QString, int>> counts{{"categories", 32}, {"countries", 248}, {"currency", 49},
                                            {"options", 5},     {"product_images", 1}, {"users", 1},
                                            {"usstates", 50}};
    for (const auto &[table, count] : counts)
        QCOMPARE(fixture->Scalar("SELECT COUNT(*) FROM `" + table + "`").toInt(), count);
    // The seven seeded tables plus the thirteen listed below make the twenty in the schema.
    QCOMPARE(fixture->Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + fixture->Name()
                             + "'")
                 .toInt(),
             20);
    for (const char *empty : {"contacts", "contracts", "equations", "owner_details", "product_details", "products",
                              "tax", "trans_contracts", "trans_owner_details", "trans_product_details",
                              "trans_product_images", "trans_tax", "transactions"})
        QCOMPARE(fixture->Scalar(QString("SELECT COUNT(*) FROM `%1`").arg(empty)).toInt(), 0);
}

void Schema::categoryTree()
{
    // Top-level categories have parent 0 and path /id/. A child's path is its parent's path plus
    // its own id: Apartments (1) gives child 23 the path /1/23/, and Corporate-Temporary (15) is
    // the parent of 28 to 32.
    const QStringList expected{
        "1|Apartments|0|/1/|1|NULL", "2|Duplex|0|/2/|1|NULL", "3|Triplex|0|/3/|1|NULL",
        "4|Townhouse-Condo|0|/4/|1|NULL", "5|Single Family Home|0|/5/|1|NULL", "6|Villas|0|/6/|1|NULL",
        "7|Leaseholder|0|/7/|1|NULL", "8|Foreclosures|0|/8/|1|NULL", "9|Manufactured Homes|0|/9/|1|NULL",
        "10|New Homes|0|/10/|1|NULL", "11|Lots & Acreage|0|/11/|1|NULL", "12|Land|0|/12/|1|NULL",
        "13|Farm|0|/13/|1|NULL", "14|Ranch|0|/14/|1|NULL", "15|Corporate-Temporary|0|/15/|1|NULL",
        "16|Freehold Properties|0|/16/|1|NULL", "17|Hotels|0|/17/|1|NULL", "18|Rent|0|/18/|1|NULL",
        "19|Room for Rent|0|/19/|1|NULL", "20|Vacation Rental-Timeshare|0|/20/|1|NULL",
        "21|Potential Renter or Roommate|0|/21/|1|NULL", "22|Other|0|/22/|1|NULL", "23|1 Room|1|/1/23/|1|NULL",
        "24|2 Rooms|1|/1/24/|1|NULL", "25|3 Rooms|1|/1/25/|1|NULL", "26|4 Rooms|1|/1/26/|1|NULL",
        "27|5+ Rooms|1|/1/27/|1|NULL", "28|Commercial|15|/15/28/|1|NULL", "29|Residential|15|/15/29/|1|NULL",
        "30|Warehouses|15|/15/30/|1|NULL", "31|Offices|15|/15/31/|1|NULL", "32|Industrial|15|/15/32/|1|NULL"};
    QCOMPARE(Rows(*fixture, "SELECT id, name, parent_id, path, active, details FROM categories ORDER BY id"), expected);
}

void Schema::referenceRows()
{
    QCOMPARE(Rows(*fixture, "SELECT * FROM countries WHERE id IN (1, 44, 125, 229, 248) ORDER BY id"),
             QStringList({"1|ac|Ascension Island", "44|ci|Cote d'Ivoire", "125|la|Lao People's Democratic Republic",
                          "229|uk|United Kingdom", "248|zw|Zimbabwe"}));
    // The spot checks above pick single ids. This count shows that ids 1 to 248 are all present
    // with no gap.
    QCOMPARE(fixture->Scalar("SELECT COUNT(DISTINCT id) FROM countries WHERE id BETWEEN 1 AND 248").toInt(), 248);
    QCOMPARE(Rows(*fixture, "SELECT * FROM currency WHERE id IN (1, 29, 49) ORDER BY id"),
             QStringList({"1|Baht", "29|New Dollar", "49|Zloty"}));
    QCOMPARE(Rows(*fixture, "SELECT * FROM usstates WHERE id IN (1, 32, 50) ORDER BY id"),
             QStringList({"1|Alabama", "32|New York", "50|Wyoming"}));
    QCOMPARE(Rows(*fixture, "SELECT id, product_id, image_name, LENGTH(img) > 0 FROM product_images"),
             QStringList({"1|0|no_image.gif|1"}));
    QFile picture(TestEnvironment::BuildProgramFolder() + "no_image.gif");
    QVERIFY(picture.open(QIODevice::ReadOnly));
    // The stored picture must match the no_image.gif file in the build's program folder byte for
    // byte.
    QCOMPARE(fixture->Scalar("SELECT img FROM product_images WHERE id=1").toByteArray(), picture.readAll());
}

void Schema::optionsFromSettings()
{
    TestEnvironment environment;
    // Settings are read while a database is built, so a new SchemaFixture is built after the
    // setting is made.
    environment.SetSetting("setup/url_base", "http://agency.example/site");
    SchemaFixture database;
    // url_base gains a trailing slash, and both update URLs are built under it: the base plus
    // "update/update.php" or "update/update_product.php".
    QCOMPARE(Rows(database, "SELECT * FROM options ORDER BY id"),
             QStringList({"1|1|version|20070926|last update version",
                          "2|1|url_base|http://agency.example/site/|Base URL for general purpose.",
                          "3|1|url_update|http://agency.example/site/update/update.php|Update URL",
                          "4|1|url_update_prod|http://agency.example/site/update/update_product.php|Update URL for product",
                          "5|1|interval_ads_popup_window|3600000|The interval is specified in miliseconds 1 800 000 "
                          "miliseconds = 30 minutes"}));
}

void Schema::administrator_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QString>("hash");
    // When the setting is absent, a fixed hash is stored.
    QTest::newRow("not set") << QVariant() << "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    // Blanks around the setting are trimmed before hashing, so the stored value is the SHA-1 hex
    // of "s3cret".
    QTest::newRow("trimmed") << QVariant("  s3cret ")
                             << QString(QCryptographicHash::hash("s3cret", QCryptographicHash::Sha1).toHex());
}

void Schema::administrator()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, hash);
    TestEnvironment environment;
    // Only the row with a valid variant writes the setting; the "not set" row leaves it absent.
    if (setting.isValid())
        environment.SetSetting("setup/admin_password", setting);
    SchemaFixture database;
    QCOMPARE(Rows(database, "SELECT * FROM users"),
             QStringList({"1|0|1|0|1|Administrator|" + hash
                          + "|Administrator|Administrator|Administrator|Administrator|Admi|Administrator|Administrator|"
                            "000-000-000-0000|000-000-000-0000|000-000-000-0000|Administrator|2007-09-13 11:52:51|"
                            "2007-09-13 08:52:51|Administrator|Administrator|/1/"}));
}

void Schema::defaultCategoriesAgain()
{
    // Uses its own database because it renames and deletes categories.
    SchemaFixture database;
    Builder build(database.Name());
    const QStringList before = Rows(database, "SELECT * FROM categories ORDER BY id");
    // Run on a full table, InsertDefaultCategories adds nothing.
    build.builder.InsertDefaultCategories();
    QCOMPARE(Rows(database, "SELECT * FROM categories ORDER BY id"), before);

    // Only Duplex and Hotels among the top-level names go missing: Land changes only its case and
    // Farm only its active flag.
    database.Exec("UPDATE categories SET name='Duplexes' WHERE name='Duplex'");
    database.Exec("UPDATE categories SET name='land' WHERE name='Land'");
    database.Exec("UPDATE categories SET active=0 WHERE name='Farm'");
    database.Exec("DELETE FROM categories WHERE name IN ('Hotels', '3 Rooms')");
    build.builder.InsertDefaultCategories();
    // The missing names come back with new ids. Duplex (renamed away) gets 33, Hotels 34, and 3
    // Rooms 35 under Apartments with path /1/35/. 'land' and the inactive Farm count as present,
    // so matching ignores case and active.
    QCOMPARE(Rows(database, "SELECT id, name, parent_id, path FROM categories WHERE id > 32 ORDER BY id"),
             QStringList({"33|Duplex|0|/33/", "34|Hotels|0|/34/", "35|3 Rooms|1|/1/35/"}));
    QCOMPARE(Rows(database, "SELECT name, active FROM categories WHERE name IN ('land', 'Farm', 'Duplexes') ORDER BY id"),
             QStringList({"Duplexes|1", "land|1", "Farm|0"}));
    // Lookups by name ignore case: "apartments" finds id 1, an unknown name gives 0, and "LAND "
    // is reported as present.
    QCOMPARE(build.builder.GetCategoryId("apartments"), 1);
    QCOMPARE(build.builder.GetCategoryId("No such category"), 0);
    QVERIFY(build.builder.CategoryExists("LAND "));
}

// A parent that is no longer top-level gives its missing children its whole path.
void Schema::childrenOfMovedParent()
{
    SchemaFixture database;
    // Moves category 15 under Duplex with the stored path /2/15/, then removes two of its
    // children.
    database.Exec("UPDATE categories SET parent_id=2, path='/2/15/' WHERE name='Corporate-Temporary'");
    database.Exec("DELETE FROM categories WHERE name IN ('Offices', 'Industrial')");
    Builder build(database.Name());
    build.builder.InsertDefaultCategories();
    // The re-added children take parent 15's stored path plus their own id, /2/15/33/, not
    // /15/33/.
    QCOMPARE(Rows(database, "SELECT name, parent_id, path FROM categories WHERE id > 32 ORDER BY id"),
             QStringList({"Offices|15|/2/15/33/", "Industrial|15|/2/15/34/"}));
}

void Schema::transactionsInOneSecond()
{
    // Only open_date is given, so finalize_date takes its column default. Both rows share the same
    // open_date second and both are stored.
    const QString insert = "INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, "
                           "main_prod_name, second_prod_name, agent_username, open_date) "
                           "VALUES (%1, 2, 3, 4, 1, 'a', 'b', 'Administrator', '2024-05-06 07:08:09')";
    fixture->Exec(insert.arg(1));
    fixture->Exec(insert.arg(5));
    QCOMPARE(Rows(*fixture, "SELECT main_id, open_date, finalize_date FROM transactions ORDER BY id"),
             QStringList({"1|2024-05-06 07:08:09|2007-01-01 11:59:59", "5|2024-05-06 07:08:09|2007-01-01 11:59:59"}));
    // Removes the rows so the shared fixture's transactions table is empty again.
    fixture->Exec("DELETE FROM transactions");
}

void Schema::missingPictureStopsBuild()
{
    TestEnvironment environment;  // an empty program folder: no picture in it
    ScratchDatabase database;
    // Dropping the scratch database leaves a free name for CreateOrUpdateDatabase to build into.
    database.Exec("DROP DATABASE `" + database.Name() + "`");
    Builder build(database.Name());
    QVERIFY_THROWS_EXCEPTION(Exception, build.builder.CreateOrUpdateDatabase());
    // The failed build leaves ten of the twenty tables in place, and none of them sorts after
    // product_images.
    QCOMPARE(Rows(database, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + database.Name()
                                + "' ORDER BY TABLE_NAME")
                 .last(),
             QString("product_images"));
    QCOMPARE(Rows(database, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + database.Name() + "'"),
             QStringList({"10"}));
}

void Schema::existingTableRaises()
{
    Builder build(fixture->Name());
    // Creating a table that exists raises and leaves its 248 seed rows in place.
    QVERIFY_THROWS_EXCEPTION(EOleException, build.builder.CreateTable(*QZSchema::Table("countries")));
    QCOMPARE(fixture->Scalar("SELECT COUNT(*) FROM countries").toInt(), 248);
}

void Schema::silentRefusals()
{
    Builder build(fixture->Name());
    // The builder's own DropIndex and TruncateTable also return quietly for missing names and
    // change nothing.
    const QStringList indexes = build.builder.GetIndexes("countries");
    build.builder.DropIndex("countries", "Index_9");
    build.builder.TruncateTable("no_such_table");
    QCOMPARE(build.builder.GetIndexes("countries"), indexes);
    QCOMPARE(fixture->Scalar("SELECT COUNT(*) FROM countries").toInt(), 248);
}


// Default categories refused because another client held the table past the wait for its lock
// leave the session as they found it: the build's next write, sent after longer than a locked
// session may wait for its client, is saved.
void Schema::lockRefusedAsBusyLeavesTheSessionAsItWas()
{
    // Shortens the command timeout through the environment for this scope, so the blocked write
    // gives up soon.
    const ScopedEnv timeout("DOMUSTERRA_DB_COMMAND_TIMEOUT", "2");
    SchemaFixture database;
    // With Hotels missing, InsertDefaultCategories has a row to insert and needs a write lock on
    // categories.
    database.Exec("DELETE FROM categories WHERE name='Hotels'");
    Builder build(database.Name());
    QString refused;
    try {
        // Another client's READ lock blocks the write. Leaving the try block, including through
        // the throw, destroys the lock and releases it.
        const HeldTableLock held(database.Name(), "categories READ");
        build.builder.InsertDefaultCategories();
    } catch (const EOleException &error) {
        refused = error.Message;
    }
    QCOMPARE(refused, HeldTableLock::writeBusy);

    // Waits three past TADOConnection::LockedIdleLimit, so the insert below is sent only after
    // that limit has passed.
    QThread::sleep(TADOConnection::LockedIdleLimit + 3);
    // The builder's own command, on the same session whose write was just refused.
    TADOCommand &command = *build.builder.Database()->command;
    // Schema-qualified, so the insert does not depend on the database the session has selected.
    command.SetCommandText("INSERT INTO " + QZSchema::QualifiedName(database.Name(), "categories")
                           + " (parent_id, active, name, path) VALUES (0, 1, 'Hotels', '')");
    try {
        // Turns any exception into a test failure that shows the server's message.
        command.Execute();
    } catch (const EOleException &error) {
        QFAIL(qPrintable(error.Message));
    }
    // One Hotels row shows the insert sent after the pause was saved.
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM categories WHERE name='Hotels'").toInt(), 1);
}

QTEST_MAIN(Schema)
#include "Schema.moc"
