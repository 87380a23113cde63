#include "tests/catalogue/ChangesScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/SoundPaths.h"

#include <QtTest>

#include <memory>
#include <tuple>
#include <vector>

// Each change of the catalogue of several statements, stopped at a chosen row of a chosen
// statement as a statement stopped on the server leaves it (the rows before it changed, as a
// BEFORE trigger that signals leaves them), then completed the way its message tells: done
// again, or by another change of the same rows. Every row must then be where the change, run
// without a stop, puts it.
class StoppedChangesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ChangesScene> scene;

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        scene = std::make_unique<ChangesScene>(world->database);
    }

    void cleanupTestCase()
    {
        scene.reset();
        world.reset();
    }

    void aStoppedChangeIsCompleted_data()
    {
        QTest::addColumn<QString>("change");
        // Where it stops, each "table|write|condition over OLD and NEW" for a trigger that fails the row.
        QTest::addColumn<QStringList>("stops");
        // Rows of the change written before the stop (else the stop leaves the rows as they were).
        QTest::addColumn<bool>("written");
        // Reads that give 1 in the state the stop leaves: where the trees show the row, and a row of
        // the stopped statement written before the stop.
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("completion");
        // The steps whose unstopped run gives the state expected after the completion; empty: the change's.
        QTest::addColumn<QString>("expected");
        const auto is = [](const QString &table, const QString &column, const QString &value, const QString &where) {
            return QString("SELECT %1='%2' FROM %3 WHERE %4").arg(column, value, table, where);
        };

        // A move's rows in order of the scan: the products below 7 (P7, P12, P13, P14, R), his subtree
        // (7, 12, 13, 14), his parent link. Until the link is written the trees show him under 5.
        const QString agentMove = "move agent 7 9";
        const QString under5 = is("users", "parent_id", "5", "id=7");
        const QString p12Moved = is("products", "path_agent", "/1/9/7/12/", "product_name='P12'");
        const QString a12Moved = is("users", "path", "/1/9/7/12/", "id=12");
        QTest::newRow("agent move, products' paths after two")
            << agentMove << QStringList{"products|UPDATE|OLD.product_name='P13'"} << true
            << QStringList{under5, p12Moved} << agentMove << QString();
        QTest::newRow("agent move, subtree's paths after two")
            << agentMove << QStringList{"users|UPDATE|OLD.id=13 AND NEW.path<>OLD.path"} << true
            << QStringList{under5, a12Moved} << agentMove << QString();
        QTest::newRow("agent move, parent link")
            << agentMove << QStringList{"users|UPDATE|NEW.parent_id<>OLD.parent_id"} << true << QStringList{under5}
            << agentMove << QString();
        QTest::newRow("agent move, completed by a move elsewhere")
            << agentMove << QStringList{"users|UPDATE|OLD.id=13 AND NEW.path<>OLD.path"} << true
            << QStringList{under5, a12Moved} << "move agent 7 15" << "move agent 7 15";
        QTest::newRow("agent move, undone by a move back")
            << agentMove << QStringList{"products|UPDATE|OLD.product_name='P13'"} << true
            << QStringList{under5, p12Moved} << "move agent 7 5" << "move agent 7 5";

        // The products of 9's subtree (P5a, P5b, P7, P8, P12, P13, R), the subtree (9, 19, 29), the link.
        const QString categoryMove = "move category 9 14";
        const QString under4 = is("categories", "parent_id", "4", "id=9");
        QTest::newRow("category move, products' paths after three")
            << categoryMove << QStringList{"products|UPDATE|OLD.product_name='P8'"} << true
            << QStringList{under4, is("products", "path_category", "/14/9/19/", "product_name='P7'")} << categoryMove
            << QString();
        QTest::newRow("category move, subtree's paths after one")
            << categoryMove << QStringList{"categories|UPDATE|OLD.id=19 AND NEW.path<>OLD.path"} << true
            << QStringList{under4, is("categories", "path", "/14/9/", "id=9")} << categoryMove << QString();
        QTest::newRow("category move, parent link")
            << categoryMove << QStringList{"categories|UPDATE|NEW.parent_id<>OLD.parent_id"} << true
            << QStringList{under4} << categoryMove << QString();
        QTest::newRow("category move, completed by a move to the top")
            << categoryMove << QStringList{"categories|UPDATE|OLD.id=29 AND NEW.path<>OLD.path"} << true
            << QStringList{under4, is("categories", "path", "/14/9/19/", "id=19")} << "move category 9 0"
            << "move category 9 0";

        // 9 hands 19 (P7, P8, R) whole, then 29 (P12, P13) whole, then P5a and P5b, then goes.
        const QString dissolve = "dissolve 9 4";
        const QString kept = "SELECT COUNT(*) FROM categories WHERE id=9";
        const QString secondChild = "products|UPDATE|OLD.product_name='P13'";
        const QStringList firstChildWhole{kept, is("categories", "parent_id", "4", "id=19"),
                                          is("products", "path_category", "/4/29/", "product_name='P12'")};
        QTest::newRow("dissolve, first child's products after one")
            << dissolve << QStringList{"products|UPDATE|OLD.product_name='P8'"} << true
            << QStringList{kept, is("products", "path_category", "/4/19/", "product_name='P7'")} << dissolve
            << QString();
        QTest::newRow("dissolve, first child's path")
            << dissolve << QStringList{"categories|UPDATE|OLD.id=19 AND NEW.path<>OLD.path"} << true
            << QStringList{kept} << dissolve << QString();
        QTest::newRow("dissolve, first child's link")
            << dissolve << QStringList{"categories|UPDATE|OLD.id=19 AND NEW.parent_id<>OLD.parent_id"} << true
            << QStringList{kept, is("categories", "path", "/4/19/", "id=19")} << dissolve << QString();
        QTest::newRow("dissolve, second child's products after one")
            << dissolve << QStringList{secondChild} << true << firstChildWhole << dissolve << QString();
        QTest::newRow("dissolve, own products after one")
            << dissolve << QStringList{"products|UPDATE|OLD.product_name='P5b' AND NEW.category_id<>OLD.category_id"}
            << true << QStringList{kept, is("products", "category_id", "4", "product_name='P5a'")} << dissolve
            << QString();
        QTest::newRow("dissolve, the row") << dissolve << QStringList{"categories|DELETE|TRUE"} << true
                                           << QStringList{kept} << dissolve << QString();
        // The first child stays where it went; the rest goes where the second call says.
        QTest::newRow("dissolve, completed into another parent")
            << dissolve << QStringList{secondChild} << true << firstChildWhole << "dissolve 9 41"
            << "move category 19 4; dissolve 9 41";

        // 5's products (P5a, P5b), the paths below him, his contacts (C1, C2, C3), open transactions
        // (T1, T2), his sub-agents' links (7, 8), their subtrees' paths, his row.
        const QString agentDelete = "delete agent 5";
        const QString agentKept = "SELECT COUNT(*) FROM users WHERE id=5";
        for (const auto &[name, stop, before] : std::vector<std::tuple<const char *, QString, QString>>{
                 {"agent delete, products after one",
                  "products|UPDATE|OLD.product_name='P5b' AND NEW.agent_id<>OLD.agent_id",
                  is("products", "agent_id", "1", "product_name='P5a'")},
                 {"agent delete, products' paths after four",
                  "products|UPDATE|OLD.product_name='P12' AND NEW.path_agent<>OLD.path_agent",
                  is("products", "path_agent", "/1/7/", "product_name='P7'")},
                 {"agent delete, contacts after one", "contacts|UPDATE|OLD.firstname='C2'",
                  is("contacts", "agent_id", "1", "firstname='C1'")},
                 {"agent delete, transactions after one", "transactions|UPDATE|OLD.details='T2'",
                  is("transactions", "agent_id", "1", "details='T1'")},
                 {"agent delete, sub-agents' links after one", "users|UPDATE|OLD.id=8 AND NEW.parent_id<>OLD.parent_id",
                  is("users", "parent_id", "1", "id=7")},
                 {"agent delete, sub-agents' paths after three", "users|UPDATE|OLD.id=12 AND NEW.path<>OLD.path",
                  is("users", "path", "/1/7/", "id=7")},
                 {"agent delete, the row", "users|DELETE|TRUE", is("users", "path", "/1/7/12/", "id=12")}})
            QTest::newRow(name) << agentDelete << QStringList{stop} << true << QStringList{agentKept, before}
                                << agentDelete << QString();

        // R's pictures (a, b, c), details, owner, row.
        const QString productDelete = "delete product R";
        const QString productKept = "SELECT COUNT(*) FROM products WHERE product_name='R'";
        QTest::newRow("product delete, pictures after one")
            << productDelete << QStringList{"product_images|DELETE|OLD.image_name='b.jpg'"} << true
            << QStringList{productKept, "SELECT COUNT(*)=2 FROM product_images WHERE product_id<>0"} << productDelete
            << QString();
        for (const char *table : {"product_details", "owner_details", "products"})
            QTest::addRow("product delete, %s", table) << productDelete << QStringList{QString(table) + "|DELETE|TRUE"}
                                                       << true << QStringList{productKept} << productDelete << QString();

        // The insert, then the path; a row that could not take its path is deleted again. When that
        // delete fails too, the row is left without a path for the next add to remove.
        for (const auto &[kind, table, parent] : std::vector<std::tuple<QString, QString, int>>{
                 {"category", "categories", 4}, {"agent", "users", 7}}) {
            const QString add = QString("add %1 %2").arg(kind).arg(parent);
            const QString pathless = QString("SELECT COUNT(*)=%2 FROM %1 WHERE path=''").arg(table);
            QTest::addRow("%s add, insert", qPrintable(kind))
                << add << QStringList{table + "|INSERT|TRUE"} << false << QStringList{pathless.arg(0)} << add
                << QString();
            QTest::addRow("%s add, path", qPrintable(kind)) << add << QStringList{table + "|UPDATE|TRUE"} << false
                                                            << QStringList{pathless.arg(0)} << add << QString();
            QTest::addRow("%s add, path and its undo", qPrintable(kind))
                << add << QStringList{table + "|UPDATE|TRUE", table + "|DELETE|TRUE"} << true
                << QStringList{pathless.arg(1)} << add << QString();
        }

        // 7 made a User: the Administrators below him (12, 14), his row, his transactions (T4, T5).
        const QString update = "update agent 7";
        const QString demoted = is("users", "`rank`", "1", "id=12");
        QTest::newRow("agent update, demotions after one")
            << update << QStringList{"users|UPDATE|OLD.id=14"} << true << QStringList{demoted} << update << QString();
        QTest::newRow("agent update, his row")
            << update << QStringList{"users|UPDATE|OLD.id=7"} << true << QStringList{demoted} << update << QString();
        QTest::newRow("agent update, transactions after one")
            << update << QStringList{"transactions|UPDATE|OLD.details='T5'"} << true
            << QStringList{is("transactions", "agent_username", "Eva", "details='T4'")} << update << QString();

        // P7's row, then the transactions where it is the main product (T1, T3), then the second (T2).
        const QString rename = "rename P7";
        QTest::newRow("rename, main copies after one")
            << rename << QStringList{"transactions|UPDATE|OLD.details='T3'"} << true
            << QStringList{is("transactions", "main_prod_name", "P7b", "details='T1'")} << rename << QString();
        QTest::newRow("rename, second copies")
            << rename << QStringList{"transactions|UPDATE|NEW.second_prod_name<>OLD.second_prod_name"} << true
            << QStringList{is("transactions", "main_prod_name", "P7b", "details='T3'")} << rename << QString();

        // 7's subtree, the longest paths first: he stays active, to be deactivated again.
        QTest::newRow("deactivation, the top after the rest")
            << "deactivate 7" << QStringList{"users|UPDATE|OLD.id=7"} << true
            << QStringList{is("users", "active", "1", "id=7"), is("users", "active", "0", "id=14")} << "deactivate 7"
            << QString();
    }

    void aStoppedChangeIsCompleted()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, stops);
        QFETCH(bool, written);
        QFETCH(QStringList, left);
        QFETCH(QString, completion);
        QFETCH(QString, expected);
        const QStringList whole = scene->Unstopped(expected.isEmpty() ? change : expected);
        scene->Seed();
        const QStringList before = scene->State();
        {
            std::vector<std::unique_ptr<FailingWrites>> triggers;
            for (const QString &stop : stops) {
                const QStringList parts = stop.split('|');
                triggers.push_back(std::make_unique<FailingWrites>(world->database, parts[0], parts[1], parts[2]));
            }
            QCOMPARE(scene->Run(change), FailingWrites::message);
        }
        const QStringList stopped = scene->State();
        QVERIFY(stopped != whole);
        QCOMPARE(stopped != before, written);
        for (const QString &read : left)
            QVERIFY2(scene->Scalar(read).toInt() == 1, qPrintable(read));
        QCOMPARE(scene->Run(completion), QString());
        QCOMPARE(scene->State(), whole);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
    }

    // Changes whose rows would make one statement grow with the data go by statements that each
    // write a bounded part of them: a retired product's pictures one each, a move's paths one slice
    // of the products' ids each. A stop leaves the rest to the change done again. Each row written
    // leaves the start of its statement, which all the rows of one statement share, and its part.
    void aChangeWritesByBoundedStatements_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("added");   // rows beside the scene's
        // The rows marked, "table|write|condition|part", the condition and the part over OLD and NEW.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("stop");        // "table|write|condition"
        QTest::addColumn<QString>("left");        // a read that gives 1 after the stop
        QTest::newRow("product delete, pictures")
            << "delete product R" << QStringList{} << "product_images|DELETE|TRUE|OLD.id"
            << "product_images|DELETE|OLD.image_name='b.jpg'" << "SELECT COUNT(*)=2 FROM product_images WHERE product_id<>0";
        // Two products of 19 far above the others in ids.
        QStringList farApart;
        for (const int id : {20000, 40000})
            farApart << QString("INSERT INTO products (id, agent_id, category_id, type, product_name, path_agent, "
                                "path_category) VALUES (%1, 7, 19, 0, 'Far %1', '/1/5/7/', '/4/9/19/')")
                            .arg(id);
        QTest::newRow("category move, products' paths")
            << "move category 9 14" << farApart << "products|UPDATE|NEW.path_category<>OLD.path_category|NEW.id DIV 10000"
            << "products|UPDATE|OLD.id=40000" << "SELECT path_category='/14/9/19/' FROM products WHERE id=20000";
    }

    void aChangeWritesByBoundedStatements()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, added);
        QFETCH(QString, marked);
        QFETCH(QString, stop);
        QFETCH(QString, left);
        const auto seed = [&] {
            scene->Seed();
            for (const QString &sql : added)
                scene->Exec(sql);
        };
        seed();
        scene->Do(change);
        const QStringList whole = scene->State();
        seed();
        world->database.Exec("CREATE TABLE IF NOT EXISTS statement_parts (statement_start DATETIME(6), part INT)");
        world->database.Exec("DELETE FROM statement_parts");
        {
            const QStringList mark = marked.split('|');
            const ScopedTrigger marks(world->database, "mark_statement_part",
                                      QString("AFTER %1 ON `%2` FOR EACH ROW IF %3 THEN INSERT INTO statement_parts "
                                              "VALUES (NOW(6), %4); END IF")
                                          .arg(mark[1], mark[0], mark[2], mark[3]));
            {
                const QStringList parts = stop.split('|');
                const FailingWrites failing(world->database, parts[0], parts[1], parts[2]);
                QCOMPARE(scene->Run(change), FailingWrites::message);
            }
            QVERIFY2(scene->Scalar(left).toInt() == 1, qPrintable(left));
            QCOMPARE(scene->Run(change), QString());
        }
        QCOMPARE(scene->State(), whole);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(world->database.Scalar("SELECT CONCAT(COUNT(DISTINCT part), ' by ', COUNT(DISTINCT statement_start)) "
                                        "FROM statement_parts")
                     .toString(),
                 QString("3 by 3"));
    }
};

QTEST_MAIN(StoppedChangesTest)
#include "StoppedChangesTest.moc"
