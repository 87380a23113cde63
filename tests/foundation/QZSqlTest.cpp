/*
 * Runs QZSql's bound-parameter helpers against a table t that initTestCase creates in a
 * ProgramWorld database. The slots run in declaration order and share t, so the insert in
 * aWriteTellsRowsMatchedAndTheNewId leaves the four rows that aClosedConnectionRaises counts after
 * reconnecting. cleanupTestCase resets the world.
 */
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZSqlUnit.h"
#include "platform/ado/Ado.h"
#include "tests/support/ProgramWorld.h"

#include <QtTest>

#include <memory>

// Statements with bound values on db's connection, each read on a query of its own.
class QZSqlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        world->database.Exec("CREATE TABLE t (id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                             "name VARCHAR(64), born DATETIME) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        // AUTO_INCREMENT numbers these rows 1 to 3; the middle row has NULL name and born, which
        // later expectations rely on.
        world->database.Exec("INSERT INTO t (name, born) VALUES ('one', '2001-02-03 04:05:06'), (NULL, NULL), "
                             "('three', '2003-01-01 00:00:00')");
    }

    void cleanupTestCase() { world.reset(); }

    void aReadInsideAnotherKeepsBothAndTheSharedQuery()
    {
        // The shared db->query is opened first, so the test can show that nested helper reads
        // leave it active on its own result.
        db->query->SQL->SetText("SELECT 7 AS seven");
        db->query->Open();
        QStringList pairs;
        // id<>99 keeps all three rows; each inner count of ids up to the outer id gives 1, 2, 3,
        // and the NULL name reads as empty text, giving ":2".
        QZSql::ForEachRow("SELECT id, name FROM t WHERE id<>:p_id ORDER BY id", {{"p_id", 99}}, [&](const QZRow &outer) {
            const auto inner = QZSql::Rows<int>("SELECT COUNT(*) AS num FROM t WHERE id<=:p_id", {{"p_id", outer.Int("id")}},
                                                [](const QZRow &row) { return row.Int("num"); });
            pairs << outer.Text("name") + ":" + QString::number(inner.value(0));
        });
        QCOMPARE(pairs, (QStringList{"one:1", ":2", "three:3"}));
        QVERIFY(db->query->Active());
        QCOMPARE(db->DSGetInteger("seven"), 7);
        db->query->Close();
    }

    void fieldsCastAsTheDataLayerDoes()
    {
        const auto first = QZSql::FirstRow<QDate>("SELECT born FROM t WHERE id=:p_id", {{"p_id", 1}},
                                                  [](const QZRow &row) { return row.Date("born"); });
        QCOMPARE(first, std::optional(QDate(2001, 2, 3)));
        QVERIFY(!QZSql::FirstRow<int>("SELECT id FROM t WHERE id=:p_id", {{"p_id", 99}},
                                      [](const QZRow &row) { return row.Int("id"); }));
        // Reading row 2's NULL name as Int throws EVariantTypeCastError, while reading a missing
        // field throws EOleException.
        QVERIFY_THROWS_EXCEPTION(EVariantTypeCastError,
                                 QZSql::Rows<int>("SELECT name FROM t WHERE id=2", {},
                                                  [](const QZRow &row) { return row.Int("name"); }));
        QVERIFY_THROWS_EXCEPTION(EOleException, QZSql::Rows<int>("SELECT id FROM t", {}, [](const QZRow &row) {
            return row.Int("missing");
        }));
    }

    void aWriteTellsRowsMatchedAndTheNewId()
    {
        // Setting name to the value it already has still reports one row, so rowsMatched counts
        // matches, not changes.
        const QZWritten same = QZSql::Execute("UPDATE t SET name=:p_name WHERE id=:p_id", {{"p_name", "one"}, {"p_id", 1}});
        QCOMPARE(same.rowsMatched, 1);
        const QZWritten added = QZSql::Execute("INSERT INTO t (name) VALUES (:p_name)", {{"p_name", "four"}});
        QCOMPARE(added.rowsMatched, 1);
        QCOMPARE(added.insertId, 4LL);
        // p_name is left unbound, since only p_other is supplied, and the call raises.
        QVERIFY_THROWS_EXCEPTION(EOleException, QZSql::Execute("UPDATE t SET name=:p_name", {{"p_other", 1}}));
    }

    void aClosedConnectionRaises()
    {
        db->MySqlCloseConnection();
        QVERIFY_THROWS_EXCEPTION(EOleException, QZSql::Execute("DELETE FROM t", {}));
        QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
        // A count of 4 shows the DELETE did not run on the closed connection.
        QCOMPARE(world->database.Scalar("SELECT COUNT(*) FROM t").toInt(), 4);
    }
};

QTEST_MAIN(QZSqlTest)
#include "QZSqlTest.moc"
