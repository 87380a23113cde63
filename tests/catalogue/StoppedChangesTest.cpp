#include "catalogue/QZAgentHandOver.h"
#include "catalogue/QZAgentUpdate.h"
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "platform/errors/Exception.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"
#include "tests/support/SoundPaths.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A product that DeleteRetired refused is a failure of the step.
void Deleted(bool deleted)
{
    if (!deleted)
        throw Exception("The product was not deleted.");
}

// A person for the agents' writes: every column, with the user name given.
QVariantHash Person(const QString &username)
{
    QVariantHash person;
    for (const QString &column : QZAgentsStore::personColumns)
        person.insert(column, QString());
    person.insert("username", username);
    person.insert("borndate", QDate(1990, 1, 1));
    person.insert("sex", 1);
    return person;
}
}

// Each change of the catalogue of several statements, stopped at a chosen row of a chosen
// statement as a statement stopped on the server leaves it (the rows before it changed, as a
// BEFORE trigger that signals leaves them), then completed the way its message tells: done
// again, or by another change of the same rows. Every row must then be where the change, run
// without a stop, puts it.
class StoppedChangesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    int ProductId(const QString &name) { return Scalar("SELECT id FROM products WHERE product_name='" + name + "'").toInt(); }

    // Agents (rank 0 Administrator): 1 with 5 (inactive, 0) and 9 and 15; 5 with 7 (0) and 8;
    // 7 with 12 (0) and 13; 12 with 14 (0); 15 with 51. Categories: 4 with 9, 9 with 19 and 29;
    // 14 and 41 at the top. Two products in each of 9, 19, 29 and 4, one in 41, and the retired
    // R of 7 with three pictures, details and an owner. Contacts and transactions of 5: P7 is
    // the main product of T1 and T3 (finalized) and the second of T2.
    void SeedWorld()
    {
        // Made anew, and users compacted, so that a statement's scan meets the rows in the order
        // they are written here, as the cases below count them.
        for (const char *table : {"categories", "products", "product_images", "product_details", "owner_details",
                                  "contacts", "transactions"})
            Exec(QString("TRUNCATE TABLE %1").arg(table));
        Exec("DELETE FROM users WHERE id<>1");
        Exec("OPTIMIZE TABLE users");
        Exec("UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1");
        const Seed seed(world->database);
        for (const auto &[id, parent, rank, active] : std::vector<std::tuple<int, int, int, bool>>{
                 {5, 1, 0, false}, {7, 5, 0, true}, {8, 5, 1, true}, {12, 7, 0, true}, {13, 7, 1, true},
                 {14, 12, 0, true}, {9, 1, 1, true}, {15, 1, 1, true}, {51, 15, 1, true}})
            seed.Agent(QString("A%1").arg(id), parent, rank, active, id);
        for (const auto &[id, parent] : QList<QPair<int, int>>{{4, 0}, {9, 4}, {19, 9}, {29, 9}, {14, 0}, {41, 0}})
            seed.Category(QString("C%1").arg(id), parent, true, id);
        for (const auto &[name, agent, category] : std::vector<std::tuple<QString, int, int>>{
                 {"P5a", 5, 9}, {"P5b", 5, 9}, {"P7", 7, 19}, {"P8", 8, 19}, {"P12", 12, 29}, {"P13", 13, 29},
                 {"P14", 14, 4}, {"P51", 51, 4}, {"P15", 15, 41}})
            seed.Product(name, agent, category);
        const int retired = seed.Product("R", 7, 19, 0, false);
        for (const char *image : {"a.jpg", "b.jpg", "c.jpg"})
            Exec(QString("INSERT INTO product_images (product_id, image_name) VALUES (%1, '%2')").arg(retired).arg(image));
        for (const char *table : {"product_details", "owner_details"})
            Exec(QString("INSERT INTO %1 (product_id) VALUES (%2)").arg(table).arg(retired));
        Exec("INSERT INTO contacts (agent_id, active, firstname) VALUES (5, 1, 'C1'), (5, 0, 'C2'), (5, 1, 'C3'), "
             "(15, 1, 'C4')");
        for (const auto &[name, main, second, executed] : std::vector<std::tuple<QString, QString, QString, int>>{
                 {"T1", "P7", "P12", 0}, {"T2", "P13", "P7", 0}, {"T3", "P7", "P8", 1}})
            Exec(QString("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
                         "main_prod_name, second_prod_name, agent_username, details) VALUES (%1, %2, 0, 0, 5, %3, '%4', "
                         "'%5', 'A5', '%6')")
                     .arg(ProductId(main))
                     .arg(ProductId(second))
                     .arg(executed)
                     .arg(main, second, name));
    }

    // Every row the changes may write, in lines; a row added by a change shows as "New", with
    // its id as N wherever it stands.
    QStringList State()
    {
        const QStringList reads{
            "SELECT CONCAT_WS(':', 'user', id, parent_id, path, active, `rank`, username) FROM users",
            "SELECT CONCAT_WS(':', 'category', id, parent_id, path, active, name) FROM categories",
            "SELECT CONCAT_WS(':', 'product', product_name, agent_id, category_id, path_agent, path_category, active) "
            "FROM products",
            "SELECT CONCAT_WS(':', 'picture', IFNULL(p.product_name, 'none'), i.image_name) FROM product_images i "
            "LEFT JOIN products p ON p.id=i.product_id WHERE i.product_id<>0",
            "SELECT CONCAT_WS(':', 'details', IFNULL(p.product_name, 'none')) FROM product_details d LEFT JOIN products "
            "p ON p.id=d.product_id",
            "SELECT CONCAT_WS(':', 'owner', IFNULL(p.product_name, 'none')) FROM owner_details d LEFT JOIN products p "
            "ON p.id=d.product_id",
            "SELECT CONCAT_WS(':', 'contact', firstname, agent_id) FROM contacts",
            "SELECT CONCAT_WS(':', 'transaction', details, agent_id, agent_username, main_prod_name, second_prod_name, "
            "executed) FROM transactions"};
        QStringList lines;
        for (const QString &read : reads) {
            QSqlQuery query(world->database.Connection());
            if (!query.exec(read))
                qFatal("%s", qPrintable(read));
            while (query.next())
                lines << query.value(0).toString();
        }
        for (const char *table : {"users", "categories"}) {
            const QString added = Scalar(QString("SELECT GROUP_CONCAT(id) FROM %1 WHERE %2='New'")
                                             .arg(table, QString(table) == "users" ? "username" : "name"))
                                      .toString();
            if (added.isEmpty() || added.contains(','))
                continue;
            const QString kind = QString(table) == "users" ? "user:" : "category:";
            lines.replaceInStrings(kind + added + ":", kind + "N:").replaceInStrings("/" + added + "/", "/N/");
        }
        lines.sort();
        return lines;
    }

    // Runs the steps, separated by "; ": "move agent 7 9", "move category 9 14", "dissolve 9 4",
    // "delete agent 5", "delete product R", "add category 9", "add agent 7", "update agent 5",
    // "rename P7", "deactivate 7". The failure's message, empty when there was none.
    QString Run(const QString &steps)
    {
        try {
            for (const QString &step : steps.split("; ", Qt::SkipEmptyParts)) {
                const QStringList words = step.split(' ');
                const auto number = [&words](int index) { return words.value(index).toInt(); };
                const QString change = words.mid(0, 2).join(' ');
                if (change == "move agent")
                    QZPaths::MoveAgent(number(2), number(3));
                else if (change == "move category")
                    QZPaths::MoveCategory(number(2), number(3));
                else if (words.first() == "dissolve")
                    QZPaths::DissolveCategory(number(1), number(2));
                else if (change == "delete agent")
                    QZAgentHandOver::DeleteAgent(number(2));
                else if (change == "delete product")
                    Deleted(QZProductsStore::DeleteRetired(ProductId(words.value(2)), 7));
                else if (change == "add category")
                    QZPaths::AddCategory(number(2), "New", "new");
                else if (change == "add agent")
                    QZPaths::AddAgent(number(2), 1, "secret", Person("New"));
                else if (change == "update agent")
                    QZAgentUpdate::Write(number(2), 1, Person("Eva"));
                else if (words.first() == "rename")
                    // Done again, the product is found by the name it may have taken already.
                    QZProductsStore::Rename(std::max(ProductId(words.value(1)), ProductId(words.value(1) + "b")),
                                            words.value(1) + "b", true, true);
                else if (words.first() == "deactivate")
                    QZAgentsStore::DeactivateSubtree(number(1));
                else
                    qFatal("no such step: %s", qPrintable(step));
            }
        } catch (const Exception &error) {
            return error.Message;
        }
        return {};
    }

    // What the steps leave when nothing stops them.
    QStringList Unstopped(const QString &steps)
    {
        SeedWorld();
        const QString failure = Run(steps);
        if (!failure.isEmpty())
            qFatal("%s failed unstopped: %s", qPrintable(steps), qPrintable(failure));
        return State();
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }
    void cleanupTestCase() { world.reset(); }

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
                 {"agent delete, products after one", "products|UPDATE|OLD.product_name='P5b' AND NEW.agent_id<>OLD.agent_id",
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
                 {"category", "categories", 9}, {"agent", "users", 7}}) {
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

        // 5 made a User: the Administrators below him (7, 12, 14), his row, his transactions (T1, T2, T3).
        const QString update = "update agent 5";
        const QString demoted = is("users", "`rank`", "1", "id=7");
        QTest::newRow("agent update, demotions after one")
            << update << QStringList{"users|UPDATE|OLD.id=12"} << true << QStringList{demoted} << update << QString();
        QTest::newRow("agent update, his row")
            << update << QStringList{"users|UPDATE|OLD.id=5"} << true << QStringList{demoted} << update << QString();
        QTest::newRow("agent update, transactions after one")
            << update << QStringList{"transactions|UPDATE|OLD.details='T3'"} << true
            << QStringList{is("transactions", "agent_username", "Eva", "details='T1'")} << update << QString();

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
        const QStringList whole = Unstopped(expected.isEmpty() ? change : expected);
        SeedWorld();
        const QStringList before = State();
        {
            std::vector<std::unique_ptr<FailingWrites>> triggers;
            for (const QString &stop : stops) {
                const QStringList parts = stop.split('|');
                triggers.push_back(std::make_unique<FailingWrites>(world->database, parts[0], parts[1], parts[2]));
            }
            QCOMPARE(Run(change), FailingWrites::message);
        }
        const QStringList stopped = State();
        QVERIFY(stopped != whole);
        QCOMPARE(stopped != before, written);
        for (const QString &read : left)
            QVERIFY2(Scalar(read).toInt() == 1, qPrintable(read));
        QCOMPARE(Run(completion), QString());
        QCOMPARE(State(), whole);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
    }
};

QTEST_MAIN(StoppedChangesTest)
#include "StoppedChangesTest.moc"
