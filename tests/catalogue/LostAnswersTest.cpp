#include "foundation/QZChangeUnit.h"
#include "tests/catalogue/ChangesScene.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"

#include <QtTest>

#include <memory>

// Each change of the catalogue that completes from any state, when the answer to one of its
// statements is lost: the statement runs past the program's wait for an answer (2 s here; a
// trigger sleeps for each row that it changes), the program waits until the database has
// finished it, and runs the change once more from what the database holds. Nothing is told, and
// every row is where the change, run at speed, puts it.
class LostAnswersTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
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

    void aChangeWhoseAnswerWasLostRunsAgainToItsEnd_data()
    {
        QTest::addColumn<QString>("change");
        // The slow statement: the trigger's table, write and the rows it sleeps for.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("seconds");   // for each of them
        QTest::newRow("agent move, his subtree's paths")
            << "move agent 7 9" << "users" << "UPDATE" << "NEW.path<>OLD.path" << 1;
        QTest::newRow("product delete, its second picture")
            << "delete product R" << "product_images" << "DELETE" << "OLD.image_name='b.jpg'" << 3;
        // The last statement: run again, the change finds its work done.
        QTest::newRow("agent delete, his row") << "delete agent 5" << "users" << "DELETE" << "TRUE" << 3;
        QTest::newRow("dissolve, the row") << "dissolve 9 4" << "categories" << "DELETE" << "TRUE" << 3;
        QTest::newRow("category add, its path") << "add category 4" << "categories" << "UPDATE" << "NEW.path<>OLD.path"
                                                << 3;
    }

    void aChangeWhoseAnswerWasLostRunsAgainToItsEnd()
    {
        QFETCH(QString, change);
        QFETCH(QString, table);
        QFETCH(QString, write);
        QFETCH(QString, condition);
        QFETCH(int, seconds);
        const QStringList whole = scene->Unstopped(change);
        scene->Seed();
        const ScriptedPrompt prompt;
        {
            const ScopedTrigger slow(world->database, "slow_" + table,
                                     QString("BEFORE %1 ON `%2` FOR EACH ROW IF %3 THEN SET @slept = SLEEP(%4); END IF")
                                         .arg(write, table, condition)
                                         .arg(seconds));
            QVERIFY(QZChange::Write("LostAnswersTest", "Part of the change may have been saved.",
                                    [&] { scene->Do(change); }));
        }
        QCOMPARE(prompt.Texts(), QStringList());
        QCOMPARE(scene->State(), whole);
    }
};

QTEST_MAIN(LostAnswersTest)
#include "LostAnswersTest.moc"
