// The in-place upgrade of an existing database: target layouts, kept rows, old layouts,
// reference rows written again and a damaged database repaired.
#include "schemator/QZDomusterraUnit.h"
#include "tests/schemator/ExpectedSchema.h"
#include "tests/schemator/TableLayout.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QSqlRecord>
#include <QtTest>

using namespace Schemator;

namespace
{
// Every row of a table, its columns in create order.
QStringList TableRows(const ScratchDatabase &db, const QString &table)
{
    // Selects the columns CreatedTable lists for the table, each name taken from the first
    // |-separated field, and orders by id so snapshots taken before and after an upgrade line up.
    QStringList names;
    for (const QString &column : CreatedTable(table).columns)
        names << "`" + column.section('|', 0, 0) + "`";
    return Rows(db, "SELECT " + names.join(", ") + " FROM `" + table + "` ORDER BY id");
}

QString PictureBytes()
{
    // Hex of the shipped picture in the build's program folder, empty when it cannot be opened;
    // callers upper-case it to match HEX(img).
    QFile picture(TestEnvironment::BuildProgramFolder() + "no_image.gif");
    return picture.open(QIODevice::ReadOnly) ? QString::fromLatin1(picture.readAll().toHex()) : QString();
}
}

class Upgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdDatabase();
    void oldTransactions();
    void oldOwnerDetails();
    void referenceRowsReset();
    void damagedDatabaseInTargetAfterOneRun();
    void productPictureInRowOne();
    void defaultPictureRenewed();
};

// Seeds rows in several tables, records each table's rows and next auto-increment id, upgrades,
// then expects every table in UpgradedTable's layout with the same rows and counter. A second
// upgrade must leave every SHOW CREATE TABLE text and all rows as they were.
void Upgrade::createdDatabase()
{
    SchemaFixture database;
    database.Exec("INSERT INTO users (parent_id, username, password, path) VALUES (1, 'agent', SHA1('x'), '/1/2/')");
    database.Exec("INSERT INTO products (agent_id, category_id, product_name, path_agent, path_category) "
                  "VALUES (2, 23, 'Flat', '/1/2/', '/1/23/'), (1, 5, 'House', '/1/', '/5/')");
    database.Exec("INSERT INTO contacts (agent_id, active, firstname, details) VALUES (1, 1, 'Ann', 'note')");
    database.Exec("INSERT INTO trans_product_details (product_id, city, price) VALUES (4, 'Town', 12.5)");
    database.Exec("INSERT INTO trans_product_images (id, product_id, image_name, img) VALUES (3, 4, 'a.jpg', 'xyz')");
    database.Exec("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, main_prod_name, "
                  "second_prod_name, agent_username) VALUES (1, 2, 5, 23, 1, 'House', 'Flat', 'Administrator')");
    QHash<QString, QStringList> before;
    QHash<QString, qlonglong> nextIds;
    for (const ExpectedTable &table : CreatedTables()) {
        before[table.name] = TableRows(database, table.name);
        nextIds[table.name] = ReadLayout(database.Connection(), database.Name(), table.name).nextId;
    }

    database.Upgrade();
    for (const ExpectedTable &table : CreatedTables()) {
        const ExpectedTable expected = UpgradedTable(table.name);
        const TableLayout actual = ReadLayout(database.Connection(), database.Name(), table.name);
        QCOMPARE(actual.columns, expected.columns);
        QCOMPARE(actual.keys, expected.keys);
        // Altering a table must neither reset nor advance its auto-increment counter.
        QCOMPARE(actual.nextId, nextIds[table.name]);
        QCOMPARE(TableRows(database, table.name), before[table.name]);
    }

    const QStringList texts = CreateTexts(database.Connection(), database.Name());
    database.Upgrade();
    QCOMPARE(CreateTexts(database.Connection(), database.Name()), texts);
    for (const ExpectedTable &table : CreatedTables())
        QCOMPARE(TableRows(database, table.name), before[table.name]);
}

// A table from before `executed`, `active`, `finalize_date` and `agent_username`, with a key
// that the target does not know and NULLs where the target wants values.
void Upgrade::oldTransactions()
{
    SchemaFixture database;
    database.Exec("DROP TABLE transactions");
    database.Exec("CREATE TABLE transactions (`id` int(10) unsigned NOT NULL auto_increment, "
                  "`main_id` int(10) unsigned NOT NULL, `second_id` int(10) unsigned NOT NULL, "
                  "`main_cat_id` int(10) unsigned NOT NULL, `second_cat_id` int(10) unsigned NOT NULL, "
                  "`agent_id` int(10) unsigned NOT NULL, `transaction_type` tinyint(1) NOT NULL default '0', "
                  "`main_prod_name` varchar(64) NOT NULL, `second_prod_name` varchar(64) NOT NULL, `details` text, "
                  "`open_date` timestamp NOT NULL default CURRENT_TIMESTAMP, PRIMARY KEY (`id`), "
                  "UNIQUE KEY `Index_1` (`open_date`), KEY `Old_1` (`main_id`, `second_id`)) "
                  "ENGINE=MyISAM DEFAULT CHARSET=latin1");
    // The first row has NULL details, the second text, so both kept and NULL values pass through
    // the rebuild.
    database.Exec("INSERT INTO transactions VALUES (1, 10, 11, 1, 2, 1, 2, 'Main', 'Second', NULL, '2020-01-01 10:00:00'), "
                  "(2, 12, 13, 3, 4, 1, 0, 'M2', 'S2', 'text', '2020-01-01 10:00:01')");
    database.Upgrade();

    const TableLayout actual = ReadLayout(database.Connection(), database.Name(), "transactions");
    QCOMPARE(actual.columns, UpgradedTable("transactions").columns);
    QCOMPARE(actual.keys, UpgradedTable("transactions").keys);
    // Old rows take active 1, executed 0, an empty agent_username and finalize_date 2007-01-01
    // 11:59:59, while transaction_type, details and open_date keep their old values.
    QCOMPARE(Rows(database, "SELECT id, active, main_id, transaction_type, executed, main_prod_name, agent_username, "
                            "details, open_date, finalize_date FROM transactions ORDER BY id"),
             QStringList({"1|1|10|2|0|Main||NULL|2020-01-01 10:00:00|2007-01-01 11:59:59",
                          "2|1|12|0|0|M2||text|2020-01-01 10:00:01|2007-01-01 11:59:59"}));
}

// An owner table from before `details`, with a column and a key that the target does not know.
void Upgrade::oldOwnerDetails()
{
    SchemaFixture database;
    database.Exec("DROP TABLE owner_details");
    database.Exec("CREATE TABLE owner_details (`id` int(10) unsigned NOT NULL auto_increment, "
                  "`product_id` int(10) unsigned NOT NULL, `firstname` varchar(64), `middlename` varchar(64), "
                  "`lastname` varchar(64), `cnp` varchar(64), `seria` varchar(4), `seria_number` varchar(64), "
                  "`social_security_number` varchar(64), `country` varchar(64), `state` varchar(64), "
                  "`city` varchar(64), `district` varchar(64), `street_name` varchar(64), `street_number` varchar(8), "
                  "`apartment_number` varchar(8), `block_number` varchar(8), `address_details` varchar(256), "
                  "`homephone` varchar(16), `officephone` varchar(16), `mobilephone` varchar(16), "
                  "`email` varchar(128), `legacy` varchar(8), PRIMARY KEY (`id`, `product_id`), "
                  "KEY `Extra_1` (`lastname`)) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    database.Exec("INSERT INTO owner_details (product_id, firstname, email, legacy) VALUES (7, 'Ann', 'a@b.example', 'old')");
    // Upgrades with one row present, so the rebuild must carry its data through.
    database.Upgrade();

    const TableLayout actual = ReadLayout(database.Connection(), database.Name(), "owner_details");
    // The unknown column legacy survives at the end with its value, while the unknown key Extra_1
    // is dropped, since keys must equal the target exactly.
    QCOMPARE(actual.columns, UpgradedTable("owner_details").columns + QStringList{"legacy|varchar(8)|NULL|NULL|"});
    QCOMPARE(actual.keys, UpgradedTable("owner_details").keys);
    // The added details column is NULL on the existing row.
    QCOMPARE(Rows(database, "SELECT id, product_id, firstname, email, details, legacy FROM owner_details"),
             QStringList({"1|7|Ann|a@b.example|NULL|old"}));
}

void Upgrade::referenceRowsReset()
{
    SchemaFixture database;
    // Snapshots of the four reference tables as the fixture seeds them, taken before any change.
    const QStringList seeded[] = {TableRows(database, "options"), TableRows(database, "usstates"),
                                  TableRows(database, "countries"), TableRows(database, "currency")};
    // Reference tables are changed by update, insert and delete, and users and products get their
    // own edits, to see which kind the upgrade restores.
    database.Exec("UPDATE options SET var_value='20990101' WHERE var_name='version'");
    database.Exec("INSERT INTO options (var_name, var_value) VALUES ('mine', '1')");
    database.Exec("DELETE FROM usstates WHERE id=5");
    database.Exec("INSERT INTO usstates (state) VALUES ('Puerto Rico')");
    database.Exec("UPDATE countries SET country='Elsewhere' WHERE id=3");
    database.Exec("DELETE FROM currency WHERE id > 40");
    database.Exec("UPDATE users SET username='Boss', rank=1 WHERE id=1");
    database.Exec("INSERT INTO products (agent_id, category_id, product_name, path_agent, path_category) "
                  "VALUES (1, 5, 'House', '/1/', '/5/')");
    const QStringList users = TableRows(database, "users");
    const QStringList products = TableRows(database, "products");

    database.Upgrade();
    // Every reference table is back to its seeded rows: updates undone, added rows gone, deleted
    // rows back.
    QCOMPARE(TableRows(database, "options"), seeded[0]);
    QCOMPARE(TableRows(database, "usstates"), seeded[1]);
    QCOMPARE(TableRows(database, "countries"), seeded[2]);
    QCOMPARE(TableRows(database, "currency"), seeded[3]);
    // The usstates counter is 51 after the rewrite, the same value
    // damagedDatabaseInTargetAfterOneRun expects from a re-created table of 50 rows.
    QCOMPARE(ReadLayout(database.Connection(), database.Name(), "usstates").nextId, 51);
    // User data keeps its edits, including the renamed first user, and the added product.
    QCOMPARE(TableRows(database, "users"), users);
    QCOMPARE(TableRows(database, "products"), products);

    // With users emptied, the upgrade adds no user row back.
    database.Exec("DELETE FROM users");
    database.Upgrade();
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM users").toInt(), 0);
}

// Missing tables (one whose create layout differs from the target among them), columns that
// the upgrade adds and an index that the target does not know: one run leaves every table in
// the upgrade target, the re-created ones with their rows, and a second run changes nothing.
void Upgrade::damagedDatabaseInTargetAfterOneRun()
{
    // Starts from the fully built fixture, then damages it.
    SchemaFixture database;
    // Six tables are dropped, among them categories and usstates, which hold rows after
    // re-creation, and products, which comes back empty.
    database.Exec("DROP TABLE categories, contacts, equations, products, trans_product_images, usstates");
    database.Exec("ALTER TABLE owner_details DROP COLUMN details");
    database.Exec("ALTER TABLE transactions DROP COLUMN agent_username");
    // An extra index on tax must be gone afterwards, since its keys are compared with the target.
    database.Exec("ALTER TABLE tax ADD INDEX Extra_1 (name, value)");
    database.Upgrade();

    for (const ExpectedTable &table : CreatedTables()) {
        const ExpectedTable expected = UpgradedTable(table.name);
        const TableLayout actual = ReadLayout(database.Connection(), database.Name(), table.name);
        QCOMPARE(actual.columns, expected.columns);
        QCOMPARE(actual.keys, expected.keys);
    }
    // Re-created reference tables hold their rows again: 32 categories and 50 states, while
    // products comes back empty.
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM categories").toInt(), 32);
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM products").toInt(), 0);
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM usstates").toInt(), 50);
    QCOMPARE(ReadLayout(database.Connection(), database.Name(), "usstates").nextId, 51);

    // A second run must leave every create text unchanged.
    const QStringList texts = CreateTexts(database.Connection(), database.Name());
    database.Upgrade();
    QCOMPARE(CreateTexts(database.Connection(), database.Name()), texts);
}

// A product's picture stored as row 1 stays; the default picture gets a row of its own, once.
void Upgrade::productPictureInRowOne()
{
    SchemaFixture database;
    // Row 1 now belongs to a product's picture rather than the default one.
    database.Exec("DELETE FROM product_images");
    database.Exec("INSERT INTO product_images VALUES (1, 7, 'house.jpg', 'abc'), (2, 7, 'yard.jpg', 'def')");
    database.Upgrade();
    // Run twice, so the single default row expected at id 3 shows the second run adds no copy.
    database.Upgrade();
    QCOMPARE(Rows(database, "SELECT id, product_id, image_name, HEX(img) FROM product_images ORDER BY id"),
             QStringList({"1|7|house.jpg|616263", "2|7|yard.jpg|646566",
                          "3|0|no_image.gif|" + PictureBytes().toUpper()}));
}

void Upgrade::defaultPictureRenewed()
{
    SchemaFixture database;
    // Row 1, the default picture with product_id 0 in a fresh fixture, is overwritten, and a
    // product row is added after it.
    database.Exec("UPDATE product_images SET img='old picture', image_name='old.gif' WHERE id=1");
    database.Exec("INSERT INTO product_images (product_id, image_name, img) VALUES (9, 'a.jpg', 'x')");
    database.Upgrade();
    // The default row is rewritten in place with the shipped name and bytes; no extra default row
    // is added, and the product row keeps id 2.
    QCOMPARE(Rows(database, "SELECT id, product_id, image_name, HEX(img) FROM product_images ORDER BY id"),
             QStringList({"1|0|no_image.gif|" + PictureBytes().toUpper(), "2|9|a.jpg|78"}));
}

QTEST_MAIN(Upgrade)
#include "Upgrade.moc"
