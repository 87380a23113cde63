/*
 * Tests the hierarchy paths of agents, categories and products against a scratch database: moves
 * of agents, categories and products, dissolving a category, adding agents and categories, and the
 * rewrite of a subtree by its segment. init reseeds users, categories and products with fixed ids
 * before every test and data row, and checks that the four snapshot strings match the constants
 * below, so each case compares GROUP_CONCAT readings against a known start. Failure turns a thrown
 * Exception into its message so that refusals compare as strings. FailingWrites makes chosen
 * writes fail while it is in scope, which lets a test stop a call part-way, drop the failure, call
 * again and expect UnsoundPaths to report nothing.
 */
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZPathsUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "tests/catalogue/ChangesScene.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"
#include "tests/support/SoundPaths.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// The rows as the tests compare them, each "id:parent_id:path" in id order.
const QString agentsBefore = "1:0:/1/ 5:1:/1/5/ 7:5:/1/5/7/ 9:1:/1/9/ 12:7:/1/5/7/12/ 15:1:/1/15/ 51:15:/1/15/51/";
// Top-level categories have parent 0 and a path of their own segment alone, such as /4/; a child
// appends its id, so 19 under 9 under 4 is /4/9/19/.
const QString categoriesBefore = "4:0:/4/ 9:4:/4/9/ 14:0:/14/ 19:9:/4/9/19/ 41:0:/41/";
// The products by name: "name:path_agent" and "name:category_id:path_category".
const QString agentPathsBefore = "P12:/1/5/7/12/ P15:/1/15/ P5:/1/5/ P51:/1/15/51/ P7:/1/5/7/";
// Each path_category equals the path of the product's category; P51 sits in 4 and P15 in 41, so a
// rewrite of /4/ must leave /41/ alone.
const QString categoryPathsBefore = "P12:19:/4/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:9:/4/9/";

// The rows as the window names them.
QZPaths::Parent Agent(int id)
{
    // The name is "A" plus the id, as init seeds it, so a refusal can name a row even when no row
    // has that id (Gone("Agent", "A99")).
    return {id, QString("A%1").arg(id)};
}

QZPaths::Parent Category(int id)
{
    // Same pattern as Agent, with "C" plus the id, matching the names init gives categories.
    return {id, QString("C%1").arg(id)};
}

using RefusalTexts::Below;
using RefusalTexts::Gone;

// The message of the failure that move raises; empty when it raises none.
QString Failure(const std::function<void()> &move)
{
    // Only Exception is caught; any other exception leaves the test function and fails it.
    try {
        move();
    } catch (const Exception &error) {
        return error.Message;
    }
    // An empty string means nothing was raised, so comparing it to an expected message fails a
    // move that should have been refused.
    return {};
}
}

// The hierarchy paths on the real server: the rewrite of a move, the three moves, and a move
// that failed part-way and is tried again.
class PathsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;

    // Takes the single value of a one-row query as a string; every snapshot below is one such
    // value.
    QString Read(const QString &sql) { return world->database.Scalar(sql).toString(); }
    // GROUP_CONCAT with ORDER BY and SEPARATOR is MySQL syntax; MySQL cuts the result at
    // group_concat_max_len, and these small seeds stay under its default.
    QString Agents() { return Read("SELECT GROUP_CONCAT(id, ':', parent_id, ':', path ORDER BY id SEPARATOR ' ') FROM users"); }
    QString Categories()
    {
        return Read("SELECT GROUP_CONCAT(id, ':', parent_id, ':', path ORDER BY id SEPARATOR ' ') FROM categories");
    }
    QString AgentPaths()
    {
        // Only path_agent is read here; CategoryPaths reads the category side of the same rows.
        return Read("SELECT GROUP_CONCAT(product_name, ':', path_agent ORDER BY product_name SEPARATOR ' ') FROM products");
    }
    QString CategoryPaths()
    {
        return Read("SELECT GROUP_CONCAT(product_name, ':', category_id, ':', path_category ORDER BY product_name "
                    "SEPARATOR ' ') FROM products");
    }
    // Only an inactive category is dissolved.
    void Retire(int category)
    {
        world->database.Exec(QString("UPDATE categories SET active=0 WHERE id=%1").arg(category));
    }
    int Product(const QString &name)
    {
        // init names each product "P" plus its agent's id, so each name picks out one row.
        return world->database.Scalar("SELECT id FROM products WHERE product_name='" + name + "'").toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One world serves the whole test case; init resets its tables before each test instead of
        // rebuilding it.
        world = std::make_unique<ProgramWorld>();
        // An add looks at its parent as the seeded Administrator sees it, above every agent.
        mainConfig->currentUserId = 1;
    }

    // Ids chosen so that one lies inside another: 5 in 15 and 51, 4 in 14 and 41.
    void init()
    {
        // Every row but user 1 is removed, and user 1 is reset to the root agent with path /1/,
        // rank 0 and active, so earlier tests leave no trace.
        const ScratchDatabase &database = world->database;
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "UPDATE users SET parent_id=0, path='/1/', `rank`=0, active=1 WHERE id=1"})
            database.Exec(sql);
        const Seed seed(database);
        // Parents are listed before their children (5, then 7, then 12), and the last argument
        // fixes each row's id, giving the ids that agentsBefore shows.
        for (const auto &[id, parent] : QList<QPair<int, int>>{{5, 1}, {7, 5}, {12, 7}, {9, 1}, {15, 1}, {51, 15}})
            seed.Agent(QString("A%1").arg(id), parent, 1, true, id);
        for (const auto &[id, parent] : QList<QPair<int, int>>{{4, 0}, {9, 4}, {19, 9}, {14, 0}, {41, 0}})
            seed.Category(QString("C%1").arg(id), parent, true, id);
        // Each product is named after its agent: P7 belongs to agent 7 and category 9, P51 to
        // agent 51 and category 4.
        for (const auto &[agent, category] : QList<QPair<int, int>>{{7, 9}, {12, 19}, {5, 14}, {15, 41}, {51, 4}})
            seed.Product(QString("P%1").arg(agent), agent, category);
        // The seed itself is checked first, so a later mismatch comes from the call under test and
        // not from init.
        QCOMPARE(Agents(), agentsBefore);
        QCOMPARE(Categories(), categoriesBefore);
        QCOMPARE(AgentPaths(), agentPathsBefore);
        QCOMPARE(CategoryPaths(), categoryPathsBefore);
    }

    void cleanupTestCase() { world.reset(); }

    void anAgentMovesWithHisSubtreeAndProducts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("agents");
        QTest::addColumn<QString>("agentPaths");
        // 7's path /1/5/7/ becomes /1/9/7/ and 12 below him goes from /1/5/7/12/ to /1/9/7/12/; P7
        // and P12 follow, while 5 keeps /1/5/.
        QTest::newRow("7 under 9") << 7 << 9
                                   << "1:0:/1/ 5:1:/1/5/ 7:9:/1/9/7/ 9:1:/1/9/ 12:7:/1/9/7/12/ 15:1:/1/15/ 51:15:/1/15/51/"
                                   << "P12:/1/9/7/12/ P15:/1/15/ P5:/1/5/ P51:/1/15/51/ P7:/1/9/7/";
        // The subtree 5, 7, 12 takes the prefix /1/15/, while 51 (/1/15/51/) holds the digit 5 but
        // not the segment /5/ and stays as it is.
        QTest::newRow("5 under 15")
            << 5 << 15 << "1:0:/1/ 5:15:/1/15/5/ 7:5:/1/15/5/7/ 9:1:/1/9/ 12:7:/1/15/5/7/12/ 15:1:/1/15/ 51:15:/1/15/51/"
            << "P12:/1/15/5/7/12/ P15:/1/15/ P5:/1/15/5/ P51:/1/15/51/ P7:/1/15/5/7/";
        // Moving up to the root gives 12 the path /1/12/ and parent 1; P12 follows.
        QTest::newRow("12 up to the top agent")
            << 12 << 1 << "1:0:/1/ 5:1:/1/5/ 7:5:/1/5/7/ 9:1:/1/9/ 12:1:/1/12/ 15:1:/1/15/ 51:15:/1/15/51/"
            << "P12:/1/12/ P15:/1/15/ P5:/1/5/ P51:/1/15/51/ P7:/1/5/7/";
        // A move onto himself or to his current parent is expected to raise nothing and change
        // nothing.
        QTest::newRow("onto himself") << 7 << 7 << agentsBefore << agentPathsBefore;
        QTest::newRow("to where he is") << 7 << 5 << agentsBefore << agentPathsBefore;
    }

    void anAgentMovesWithHisSubtreeAndProducts()
    {
        QFETCH(int, id);
        QFETCH(int, parent);
        QFETCH(QString, agents);
        QFETCH(QString, agentPaths);
        QZPaths::MoveAgent(Agent(id), Agent(parent), false);
        QCOMPARE(Agents(), agents);
        QCOMPARE(AgentPaths(), agentPaths);
        // The category side is checked untouched: an agent move writes only users and path_agent.
        QCOMPARE(Categories(), categoriesBefore);
        QCOMPARE(CategoryPaths(), categoryPathsBefore);
    }

    void aCategoryMovesWithItsSubtreeAndProducts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("categoryPaths");
        // Parent 0 makes 9 top-level with path /9/, and 19 below it becomes /9/19/.
        QTest::newRow("9 to the top") << 9 << 0 << "4:0:/4/ 9:0:/9/ 14:0:/14/ 19:9:/9/19/ 41:0:/41/"
                                      << "P12:19:/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:9:/9/";
        // A parent id of -1 is expected to give the same result as 0.
        QTest::newRow("below 0 is the top") << 9 << -1 << "4:0:/4/ 9:0:/9/ 14:0:/14/ 19:9:/9/19/ 41:0:/41/"
                                            << "P12:19:/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:9:/9/";
        // 4's new path /41/4/ holds its old path /4/, and 14 (/14/) holds the text 4 without the
        // segment; only 4, 9 and 19 change.
        QTest::newRow("4 under 41") << 4 << 41 << "4:41:/41/4/ 9:4:/41/4/9/ 14:0:/14/ 19:9:/41/4/9/19/ 41:0:/41/"
                                    << "P12:19:/41/4/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/41/4/ P7:9:/41/4/9/";
        QTest::newRow("19 under 14") << 19 << 14 << "4:0:/4/ 9:4:/4/9/ 14:0:/14/ 19:14:/14/19/ 41:0:/41/"
                                     << "P12:19:/14/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:9:/4/9/";
        QTest::newRow("onto itself") << 9 << 9 << categoriesBefore << categoryPathsBefore;
    }

    void aCategoryMovesWithItsSubtreeAndProducts()
    {
        QFETCH(int, id);
        QFETCH(int, parent);
        QFETCH(QString, categories);
        QFETCH(QString, categoryPaths);
        QZPaths::MoveCategory(Category(id), Category(parent), false);
        QCOMPARE(Categories(), categories);
        QCOMPARE(CategoryPaths(), categoryPaths);
        // The agent side is checked untouched: a category move writes only categories and
        // path_category.
        QCOMPARE(Agents(), agentsBefore);
        QCOMPARE(AgentPaths(), agentPathsBefore);
    }

    void aProductChangesOnlyItsCategory_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("categoryPaths");
        // P7 takes category 19 and that category's path /4/9/19/ as path_category.
        QTest::newRow("into a sub-category") << 19 << "P12:19:/4/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:19:/4/9/19/";
        // No category leaves P7 with category_id 0 and path_category "/".
        QTest::newRow("into no category") << 0 << "P12:19:/4/9/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:0:/";
        QTest::newRow("into its own category") << 9 << categoryPathsBefore;
    }

    void aProductChangesOnlyItsCategory()
    {
        QFETCH(int, category);
        QFETCH(QString, categoryPaths);
        // Logged in as agent 7, P7's agent, until the end of the function.
        const ChangesScene::LoggedIn asAgent(7);
        QZPaths::MoveProduct(Product("P7"), {category, QString("C%1").arg(category)});
        QCOMPARE(CategoryPaths(), categoryPaths);
        // A product's category move leaves its path_agent and the category rows alone.
        QCOMPARE(AgentPaths(), agentPathsBefore);
        QCOMPARE(Categories(), categoriesBefore);
    }

    void aMoveThatCannotBeIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("message");
        // 12 lies in 5's subtree, so 5 cannot go under him; Below is built with the target's name
        // first and the moved row's second.
        QTest::newRow("an agent under his sub-agent's sub-agent") << "agent" << 5 << 12 << Below("Agent", "A12", "A5");
        QTest::newRow("an agent under a missing one") << "agent" << 7 << 99 << Gone("Agent", "A99");
        QTest::newRow("a missing agent") << "agent" << 98 << 9 << Gone("Agent", "A98");
        // An agent parent of 0 is refused as a missing agent, while a category parent of 0 means
        // the top level.
        QTest::newRow("an agent under nobody") << "agent" << 7 << 0 << Gone("Agent", "A0");
        QTest::newRow("a category under its sub-category") << "category" << 4 << 19 << Below("Category", "C19", "C4");
        QTest::newRow("a category under a missing one") << "category" << 9 << 77 << Gone("Category", "C77");
        // An id of -1 selects P7, whose id is looked up at run time after seeding.
        QTest::newRow("a product into a missing category")
            << "product" << -1 << 77 << "Category \"C77\" no longer exists: it may have been deleted by another user.";
        // A missing product is named by its id, since no name can be read for it.
        QTest::newRow("a missing product") << "product" << 999 << 9
                                           << "Product 999 no longer exists: it may have been finalized or deleted by "
                                              "another user.";
    }

    void aMoveThatCannotBeIsRefusedBeforeAnyWrite()
    {
        QFETCH(QString, move);
        QFETCH(int, id);
        QFETCH(int, target);
        QFETCH(QString, message);
        // The lambda captures the row by reference and picks the kind of move from the move
        // column.
        QCOMPARE(Failure([&] {
                     if (move == "agent")
                         QZPaths::MoveAgent(Agent(id), Agent(target), false);
                     else if (move == "category")
                         QZPaths::MoveCategory(Category(id), Category(target), false);
                     else {
                         // As P7's agent, who may move it.
                         const ChangesScene::LoggedIn asAgent(7);
                         QZPaths::MoveProduct(id < 0 ? Product("P7") : id, {target, QString("C%1").arg(target)});
                     }
                 }),
                 message);
        // All four snapshots must equal init's, so a refusal is expected before any row is
        // written.
        QCOMPARE(Agents(), agentsBefore);
        QCOMPARE(Categories(), categoriesBefore);
        QCOMPARE(AgentPaths(), agentPathsBefore);
        QCOMPARE(CategoryPaths(), categoryPathsBefore);
    }

    void aFailedMoveIsCompletedByTheSameMoveAgain_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("movedRow");   // as the failure leaves it
        // The expected rows show the order of a move's writes: with products failing, 7 is still
        // under 5 with his old path; with his own path failing, likewise; with the parent_id write
        // failing, his path is already /1/9/7/. So products' paths, then his own path, then his
        // parent come last.
        QTest::newRow("agent: the products' paths") << "agent" << 7 << 9 << "products" << "TRUE" << "7:5:/1/5/7/";
        QTest::newRow("agent: his own path") << "agent" << 7 << 9 << "users" << "NEW.id=7" << "7:5:/1/5/7/";
        QTest::newRow("agent: his parent") << "agent" << 7 << 9 << "users" << "NEW.parent_id<>OLD.parent_id"
                                           << "7:5:/1/9/7/";
        QTest::newRow("category: the products' paths") << "category" << 9 << 14 << "products" << "TRUE" << "9:4:/4/9/";
        QTest::newRow("category: its own path") << "category" << 9 << 14 << "categories" << "NEW.id=9" << "9:4:/4/9/";
        QTest::newRow("category: its parent") << "category" << 9 << 14 << "categories"
                                              << "NEW.parent_id<>OLD.parent_id" << "9:4:/14/9/";
        // Its new path holds the old one: /41/4/ holds /4/.
        QTest::newRow("top-level category: the products' paths") << "category" << 4 << 41 << "products" << "TRUE"
                                                                 << "4:0:/4/";
        QTest::newRow("top-level category: its own path") << "category" << 4 << 41 << "categories" << "NEW.id=4"
                                                          << "4:0:/4/";
        // A move to the top level must also be finished by the second call after its path write
        // failed.
        QTest::newRow("category to the top: its own path") << "category" << 19 << 0 << "categories" << "NEW.id=19"
                                                           << "19:9:/4/9/19/";
    }

    void aFailedMoveIsCompletedByTheSameMoveAgain()
    {
        QFETCH(QString, move);
        QFETCH(int, id);
        QFETCH(int, target);
        QFETCH(QString, table);
        QFETCH(QString, condition);
        QFETCH(QString, movedRow);
        const bool agent = move == "agent";
        // Captured by copy so the same move can be run twice, once under the failure and once
        // after it.
        const auto moveIt = [=] {
            agent ? QZPaths::MoveAgent(Agent(id), Agent(target), false)
                  : QZPaths::MoveCategory(Category(id), Category(target), false);
        };
        {
            // The block ends before the second call, so the failing write is gone when the move is
            // tried again.
            const FailingWrites failing(world->database, table, "UPDATE", condition);
            QCOMPARE(Failure(moveIt), FailingWrites::message);
        }
        // movedRow is the state that the failure is expected to leave the moved row in.
        QVERIFY((agent ? Agents() : Categories()).split(' ').contains(movedRow));
        // The same call again must complete the move: parent_id reaches the target and no path is
        // left unsound.
        moveIt();
        QCOMPARE(world->database.Scalar(QString("SELECT parent_id FROM %1 WHERE id=%2")
                                            .arg(agent ? "users" : "categories")
                                            .arg(id))
                     .toInt(),
                 target);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        // The other hierarchy must still equal init's after the failure and the retry.
        QCOMPARE(agent ? Categories() : Agents(), agent ? categoriesBefore : agentsBefore);
    }

    void aDissolvedCategoryHandsOnItsChildren_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("categoryPaths");
        // 9 disappears; its child 19 goes to 4 with path /4/19/, P7 from 9 moves to category 4
        // with path /4/, and P12 in 19 follows to /4/19/.
        QTest::newRow("a sub-category to its parent") << 9 << 4 << "4:0:/4/ 14:0:/14/ 19:4:/4/19/ 41:0:/41/"
                                                      << "P12:19:/4/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:4:/4/";
        // The new parent's path holds the old one: /41/ begins with /4.
        QTest::newRow("a top-level category into another") << 4 << 41
                                                           << "9:41:/41/9/ 14:0:/14/ 19:9:/41/9/19/ 41:0:/41/"
                                                           << "P12:19:/41/9/19/ P15:41:/41/ P5:14:/14/ P51:41:/41/ "
                                                              "P7:9:/41/9/";
    }

    void aDissolvedCategoryHandsOnItsChildren()
    {
        QFETCH(int, id);
        QFETCH(int, target);
        QFETCH(QString, categories);
        QFETCH(QString, categoryPaths);
        // The category is deactivated first, as a dissolve requires.
        Retire(id);
        QZPaths::DissolveCategory(Category(id), Category(target));
        QCOMPARE(Categories(), categories);
        QCOMPARE(CategoryPaths(), categoryPaths);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(Agents(), agentsBefore);
    }

    void aDissolveThatCannotBeIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("into its sub-category") << 4 << 19 << Below("Category", "C19", "C4");
        // Dissolving into itself is refused as being below itself, with the same name twice.
        QTest::newRow("into itself") << 9 << 9 << Below("Category", "C9", "C9");
        QTest::newRow("a missing category") << 77 << 4 << Gone("Category", "C77");
        QTest::newRow("into a missing category") << 9 << 77 << Gone("Category", "C77");
    }

    void aDissolveThatCannotBeIsRefusedBeforeAnyWrite()
    {
        QFETCH(int, id);
        QFETCH(int, target);
        QFETCH(QString, message);
        Retire(id);
        QCOMPARE(Failure([&] { QZPaths::DissolveCategory(Category(id), Category(target)); }), message);
        // Categories and product paths must equal init's after a refused dissolve.
        QCOMPARE(Categories(), categoriesBefore);
        QCOMPARE(CategoryPaths(), categoryPathsBefore);
    }

    void aFailedDissolveIsCompletedByTheSameCallAgain_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("condition");
        // Each row makes one kind of write of the dissolve fail, from the products' paths to the
        // delete of the row itself.
        QTest::newRow("the products' paths") << "products" << "UPDATE" << "NEW.path_category<>OLD.path_category";
        QTest::newRow("the sub-categories' paths") << "categories" << "UPDATE" << "NEW.path<>OLD.path";
        QTest::newRow("the products' category") << "products" << "UPDATE" << "NEW.category_id<>OLD.category_id";
        QTest::newRow("the sub-categories' parent") << "categories" << "UPDATE" << "NEW.parent_id<>OLD.parent_id";
        QTest::newRow("the row") << "categories" << "DELETE" << "TRUE";
    }

    void aFailedDissolveIsCompletedByTheSameCallAgain()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        QFETCH(QString, condition);
        Retire(9);
        {
            const FailingWrites failing(world->database, table, write, condition);
            QCOMPARE(Failure([] { QZPaths::DissolveCategory(Category(9), Category(4)); }), FailingWrites::message);
        }
        // The category keeps its row and its own path for the call again.
        QVERIFY(Categories().split(' ').contains("9:4:/4/9/"));
        // The same call again must finish the dissolve whichever write failed: 9 is gone, 19 sits
        // under 4 and P7 is in 4.
        QZPaths::DissolveCategory(Category(9), Category(4));
        QCOMPARE(Categories(), QString("4:0:/4/ 14:0:/14/ 19:4:/4/19/ 41:0:/41/"));
        QCOMPARE(CategoryPaths(), QString("P12:19:/4/19/ P15:41:/41/ P5:14:/14/ P51:4:/4/ P7:4:/4/"));
    }

    // The parent gone before the insert, the path write refused, or the path write and the
    // delete of the row that could not take its path both refused: no row of the add is seen,
    // and adding it again (below a parent that exists) leaves it once, with its path.
    void aFailedAddLeavesNoRowAndIsDoneAgain_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        // Three failures for each table: six rows in all.
        for (const char *table : {"users", "categories"}) {
            const QString kind = QString(table) == "users" ? "agent" : "category";
            // The parent is A15 for an agent and C41 for a category, so the gone message names
            // that parent.
            const QString gone = kind == "agent"
                                     ? "Agent \"A15\" no longer exists: he may have been deleted by another user."
                                     : "Category \"C41\" no longer exists: it may have been deleted by another user.";
            QTest::addRow("%s, parent gone", table) << table << "parent gone" << gone;
            QTest::addRow("%s, path refused", table) << table << "path refused" << FailingWrites::message;
            QTest::addRow("%s, path and delete refused", table) << table << "path and delete refused"
                                                                << FailingWrites::message;
        }
    }

    void aFailedAddLeavesNoRowAndIsDoneAgain()
    {
        QFETCH(QString, table);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const bool agent = table == "users";
        const int parent = agent ? 15 : 41;
        const QVariantHash person = ChangesScene::Person("New");
        const auto add = [&] {
            // The agent is added below A15 with rank 1; the category below C41 with the name
            // "New".
            agent ? QZPaths::AddAgent({parent, "A15"}, 1, "secret", person)
                  : QZPaths::AddCategory({parent, "C41"}, "New", QString());
        };
        // Counts rows named New; the path conditions below are appended to it.
        const QString named = QString("SELECT COUNT(*) FROM %1 WHERE %2='New'").arg(table, agent ? "username" : "name");
        {
            std::unique_ptr<FailingWrites> path, removal;
            // Renumbering the parent to 99 makes its id missing; it is put back after the block.
            if (failure == "parent gone")
                world->database.Exec(QString("UPDATE %1 SET id=99 WHERE id=%2").arg(table).arg(parent));
            else
                path = std::make_unique<FailingWrites>(world->database, table, "UPDATE", "NEW.path<>OLD.path");
            // Refusing the delete too leaves the inserted row in place without a path, the one
            // case where a row named New remains.
            if (failure == "path and delete refused")
                removal = std::make_unique<FailingWrites>(world->database, table, "DELETE");
            QCOMPARE(Failure(add), message);
            // No row named New may have a non-empty path after the failure.
            QCOMPARE(world->database.Scalar(named + " AND path<>''").toInt(), 0);
            // Exactly one pathless row named New is expected when the delete was refused;
            // otherwise none.
            QCOMPARE(world->database.Scalar(named).toInt(), failure == "path and delete refused" ? 1 : 0);
        }
        if (failure == "parent gone")
            world->database.Exec(QString("UPDATE %1 SET id=%2 WHERE id=99").arg(table).arg(parent));
        // Hidden from the trees and the name checks until the add again takes it away.
        QVERIFY(!(agent ? QZAgentsStore::NameExists("New", 0) : QZCategoriesStore::NameExists("New", 0)));
        // Added again below an existing parent, the row named New must exist once, and no pathless
        // row may remain.
        add();
        QCOMPARE(world->database.Scalar(named).toInt(), 1);
        QCOMPARE(world->database.Scalar(QString("SELECT COUNT(*) FROM %1 WHERE path=''").arg(table)).toInt(), 0);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
    }

    // Another client changed the parent or took the name before the add took its lock: refused
    // with what changed, and nothing is written.
    void anAddRefusedUnderItsLockWritesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("meanwhile");     // statements, separated by "; "
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("message");
        // rank is passed to AddAgent; the other client's statements run before the add.
        QTest::newRow("agent, his name taken") << "users" << "UPDATE users SET username='New' WHERE id=51" << 1
                                               << "This user name \"New\" is already in use.\n\nPlease choose other "
                                                  "\"User Name\".";
        QTest::newRow("agent, his parent deactivated")
            << "users" << "UPDATE users SET active=0 WHERE id=15" << 1
            << "Agent \"A15\" is not active any more: he may have been deactivated by another user.";
        // With rank 0, an Administrator, the add is refused once its parent 15 has rank 1.
        QTest::newRow("Administrator, his parent a User")
            << "users" << "UPDATE users SET `rank`=1 WHERE id=15" << 0
            << "Agent \"A15\" is not an \"Administrator\" any more: his rank may have been changed by another user.";
        // Making 15 rank 0 lets the parent check pass, so the refusal comes from user 1 now having
        // rank 1.
        QTest::newRow("Administrator, the user a User")
            << "users" << "UPDATE users SET `rank`=0 WHERE id=15; UPDATE users SET `rank`=1 WHERE id=1" << 0
            << "Your rank is not \"Administrator\" any more: it may have been changed by another user.";
        QTest::newRow("category, its name taken")
            << "categories" << "UPDATE categories SET name='New' WHERE id=14" << 1
            << "This category name \"New\" is already in use.\n\nPlease choose other \"Category Name\".";
        QTest::newRow("category, its parent deactivated")
            << "categories" << "UPDATE categories SET active=0 WHERE id=41" << 1
            << "Category \"C41\" is not active any more: it may have been deactivated by another user.";
    }

    void anAddRefusedUnderItsLockWritesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, meanwhile);
        QFETCH(int, rank);
        QFETCH(QString, message);
        // Each statement of the meanwhile column is run in turn.
        for (const QString &statement : meanwhile.split("; "))
            world->database.Exec(statement);
        // Snapshots are taken after the other client's statements, so the comparisons check only
        // that the add wrote nothing.
        const QString agents = Agents();
        const QString categories = Categories();
        QCOMPARE(Failure([&] {
                     if (table == "users")
                         QZPaths::AddAgent({15, "A15"}, rank, "secret", ChangesScene::Person("New"));
                     else
                         QZPaths::AddCategory({41, "C41"}, "New", QString());
                 }),
                 message);
        QCOMPARE(Agents(), agents);
        QCOMPARE(Categories(), categories);
    }

    // Each path that holds the segment takes the prefix in place of all up to it, wherever it
    // stood before: the rows of a move that stopped, already under the new parent, go along.
    void aSubtreeIsRewrittenByItsSegment_data()
    {
        QTest::addColumn<QString>("before");     // statements run first
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("except");
        QTest::addColumn<QString>("agents");
        QTest::addColumn<QString>("agentPaths");
        const QString moved = "1:0:/1/ 5:1:/1/5/ 7:5:/1/9/7/ 9:1:/1/9/ 12:7:/1/9/7/12/ 15:1:/1/15/ 51:15:/1/15/51/";
        const QString movedPaths = "P12:/1/9/7/12/ P15:/1/15/ P5:/1/5/ P51:/1/15/51/ P7:/1/9/7/";
        // Paths holding /5/ replace all up to and including /5/ with /1/: 7's /1/5/7/ becomes
        // /1/7/ and 12's /1/7/12/. Row 5 is excluded by except in the agents' call, keeping /1/5/,
        // while the products' call has no exception, so P5 goes from /1/5/ to /1/.
        QTest::newRow("a removed level")
            << QString() << 5 << "/1/" << 5
            << "1:0:/1/ 5:1:/1/5/ 7:5:/1/7/ 9:1:/1/9/ 12:7:/1/7/12/ 15:1:/1/15/ 51:15:/1/15/51/"
            << "P12:/1/7/12/ P15:/1/15/ P5:/1/ P51:/1/15/51/ P7:/1/7/";
        // Here the prefix ends with the segment itself: /1/5/7/ up to /7/ becomes /1/9/7/, so 7
        // and 12 go under 9; except 0 excludes no row.
        QTest::newRow("a moved subtree") << QString() << 7 << "/1/9/7/" << 0 << moved << movedPaths;
        // 12 and P7 already lie under /1/15/7/; since all up to /7/ is replaced wherever it stood,
        // they end under /1/9/7/ like the rest.
        QTest::newRow("a subtree half moved elsewhere")
            << "UPDATE users SET path='/1/15/7/12/' WHERE id=12; UPDATE products SET path_agent='/1/15/7/' WHERE "
               "product_name='P7'"
            << 7 << "/1/9/7/" << 0 << moved << movedPaths;
    }

    void aSubtreeIsRewrittenByItsSegment()
    {
        QFETCH(QString, before);
        QFETCH(int, id);
        QFETCH(QString, prefix);
        QFETCH(int, except);
        QFETCH(QString, agents);
        QFETCH(QString, agentPaths);
        // SkipEmptyParts gives no statement when before is empty.
        for (const QString &sql : before.split("; ", Qt::SkipEmptyParts))
            world->database.Exec(sql);
        // The product paths and the agents' paths are rewritten by separate calls; only the
        // agents' call passes except.
        QZPaths::RewriteSubtree(QZPaths::Column::ProductAgents, id, prefix);
        QZPaths::RewriteSubtree(QZPaths::Column::Agents, id, prefix, except);
        QCOMPARE(Agents(), agents);
        QCOMPARE(AgentPaths(), agentPaths);
        QCOMPARE(Categories(), categoriesBefore);
        QCOMPARE(CategoryPaths(), categoryPathsBefore);
    }
};

// QTEST_MAIN supplies main; including the moc output is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(PathsTest)
#include "PathsTest.moc"
