// The build driver: create or upgrade, its reports, the categories question and the command line.
#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"
#include "schemator/QZDomusterraUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QThread>
#include <QtTest>

using namespace Schemator;

namespace
{
// Turns each observer callback into one text line, so a whole build can be compared line by line
// with ExpectedEvents.
class RecordingObserver : public QZBuildObserver
{
public:
    void ShowStatus(QZBuildLine line, const QString &text) override { events << Name(line) + ": " + text; }
    void MarkDone(QZBuildLine line) override { events << "done " + Name(line); }
    void StepProgress() override { events << "step"; }

    QStringList events;

private:
    // A value outside the three listed lines gives an empty name.
    static QString Name(QZBuildLine line)
    {
        switch (line) {
        case QZBuildLine::Database: return "Database";
        case QZBuildLine::Selection: return "Selection";
        case QZBuildLine::Tables: return "Tables";
        }
        return QString();
    }
};

// Builds the exact event list for one build. For a new database that is one step for the database,
// one for selection, twenty for the tables and one more before "done Tables": 23 steps, which
// createPath checks. With tablesDone = 2 the table counter stops at "2 of 20" and "done Tables" is
// left out, as for a build that threw.
QStringList ExpectedEvents(const QString &name, bool exists, int tablesDone = 20)
{
    const QString q = "\"" + name + "\"";
    QStringList events{"Database: Checking if database " + q + " exists."};
    if (exists)
        events << "step" << "Database: Database " + q + " exists." << "done Database";
    else
        events << "Database: Database " + q + " do not exists. Creating database." << "step"
               << "Database: Database " + q + " has been created." << "done Database";
    events << "Selection: Selecting database " + q + "." << "step"
           << "Selection: Database " + q + " has been selected." << "done Selection";
    // The total in the counter is always 20, whatever tablesDone is.
    const QString tables = exists ? "Tables: Updated tables [ %1 of 20 ]" : "Tables: Created tables [ %1 of 20 ]";
    events << tables.arg(0);
    for (int k = 1; k <= tablesDone; ++k)
        events << "step" << tables.arg(k);
    if (tablesDone == 20)
        events << "step" << "done Tables";
    return events;
}

// Compared word for word with the prompt's text, so any change to the builder's wording must be
// made here too.
const QString question = "Do you want to update the category tree?\n\n"
                         "If you update the category tree it will only add new default categories.\n\n"
                         "Click \"Yes\" to add the default categories.\n"
                         "Click \"No\" if you changed the category tree and do not want to modify it by adding new "
                         "categories.";
}

class Build : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createPath();
    void upgradeCategories_data();
    void upgradeCategories();
    void commandLine_data();
    void commandLine();
    void failingStatementStops();
    void initReplacesDatabase();
    void buildOnWorkerThread();
};

// Dropping the scratch database makes the builder take its create path. The "categories" argument
// settles the category question, so no prompt is raised, and afterwards 32 categories exist.
void Build::createPath()
{
    ScratchDatabase database;
    database.Exec("DROP DATABASE `" + database.Name() + "`");
    ScriptedPrompt prompt;
    RecordingObserver observer;
    QZDomusterra builder(observer, {"categories"}, 0);
    builder.Init("127.0.0.1", database.Name());
    builder.CreateOrUpdateDatabase();
    QCOMPARE(observer.events, ExpectedEvents(database.Name(), false));
    QCOMPARE(observer.events.count("step"), 23);
    QVERIFY(prompt.requests.isEmpty());
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM `" + database.Name() + "`.categories").toInt(), 32);
}

// Each row gives the command line, the scripted answer, whether the question must be asked and
// whether the missing categories come back. "Categories" with a capital does not count, so the
// question is asked.
void Build::upgradeCategories_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");
    const int yes = int(Prompt::Answer::Yes), no = int(Prompt::Answer::No);
    QTest::newRow("asked, No") << QStringList{"/opt/Schemator"} << no << true << false;
    QTest::newRow("asked, Yes") << QStringList{"/opt/Schemator"} << yes << true << true;
    QTest::newRow("bare word") << QStringList{"/opt/Schemator", "categories"} << no << false << true;
    QTest::newRow("after -u=") << QStringList{"/opt/Schemator", "-u=categories"} << no << false << true;
    QTest::newRow("other case, No") << QStringList{"/opt/Schemator", "Categories"} << no << true << false;
}

void Build::upgradeCategories()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);
    SchemaFixture database;
    // Removing two categories leaves 30 of 32. Only a run that adds the default categories brings
    // the count back to 32, with Offices restored at its path.
    database.Exec("DELETE FROM categories WHERE name IN ('Villas', 'Offices')");
    ScriptedPrompt prompt;
    prompt.Answer(Prompt::Answer(answer));
    RecordingObserver observer;
    QZDomusterra builder(observer, arguments, 0);
    builder.Init("127.0.0.1", database.Name());
    builder.CreateOrUpdateDatabase();

    QCOMPARE(observer.events, ExpectedEvents(database.Name(), true));
    QCOMPARE(prompt.requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(prompt.requests[0].kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt.requests[0].caption, QString("Confirmation!"));
        QCOMPARE(prompt.requests[0].text, question);
        QCOMPARE(prompt.requests[0].icon, Prompt::Icon::None);
    }
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM categories").toInt(), added ? 32 : 30);
    if (added)
        QCOMPARE(database.Scalar("SELECT path FROM categories WHERE name='Offices'").toString(), QString("/15/34/"));
}

// The word is found only as a whole argument, either bare or right after "-u=", compared
// case-sensitively, at any index including the first. An empty list, other prefixes, a doubled
// prefix or trailing characters all give false.
void Build::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("found");
    QTest::newRow("bare") << QStringList{"Schemator", "categories"} << true;
    QTest::newRow("prefixed") << QStringList{"Schemator", "-u=categories"} << true;
    QTest::newRow("any position") << QStringList{"Schemator", "-x", "categories", "y"} << true;
    QTest::newRow("program path is an argument") << QStringList{"categories"} << true;
    QTest::newRow("none") << QStringList{"Schemator"} << false;
    QTest::newRow("empty list") << QStringList{} << false;
    QTest::newRow("letter case") << QStringList{"Schemator", "Categories"} << false;
    QTest::newRow("capital prefix") << QStringList{"Schemator", "-U=categories"} << false;
    QTest::newRow("slash prefix") << QStringList{"Schemator", "/u=categories"} << false;
    QTest::newRow("prefix twice") << QStringList{"Schemator", "-u=-u=categories"} << false;
    QTest::newRow("word continued") << QStringList{"Schemator", "categories1"} << false;
    QTest::newRow("prefixed and continued") << QStringList{"Schemator", "-u=categories2"} << false;
    QTest::newRow("prefix alone") << QStringList{"Schemator", "-u="} << false;
    QTest::newRow("blank after") << QStringList{"Schemator", "categories "} << false;
}

void Build::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, found);
    QCOMPARE(QZDomusterra::HasCommandLineArg(arguments, "categories"), found);
}

// The upgrade of `contracts` (table 3) cannot rebuild its unique key: the build raises there,
// names that table as its step, and `countries` (table 4) is not written again.
void Build::failingStatementStops()
{
    SchemaFixture database;
    // Dropping the unique key and inserting two equal names makes rebuilding that key fail during
    // the upgrade.
    database.Exec("ALTER TABLE contracts DROP INDEX Index_1");
    database.Exec("INSERT INTO contracts (name) VALUES ('lease.rtf'), ('lease.rtf')");
    // The changed country shows whether countries was rewritten; it must still read "Changed"
    // after the throw.
    database.Exec("UPDATE countries SET country='Changed' WHERE id=1");
    ScriptedPrompt prompt;
    RecordingObserver observer;
    QZDomusterra builder(observer, {}, 0);
    builder.Init("127.0.0.1", database.Name());
    QVERIFY_THROWS_EXCEPTION(EOleException, builder.CreateOrUpdateDatabase());
    QCOMPARE(observer.events, ExpectedEvents(database.Name(), true, 2));
    QCOMPARE(builder.CurrentStep(), QString("Updating table \"contracts\""));
    QCOMPARE(database.Scalar("SELECT country FROM countries WHERE id=1").toString(), QString("Changed"));
    // Both duplicate rows remain, so the failed statement removed nothing.
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM contracts").toInt(), 2);
}

void Build::initReplacesDatabase()
{
    QZBuildObserver silent;
    QZDomusterra builder(silent, {}, 0);
    QVERIFY(!builder.Database());
    builder.Init("127.0.0.2");
    QVERIFY(!builder.Database()->connection->Connected());
    QCOMPARE(builder.DatabaseName(), Settings::DatabaseName());
    builder.Init("127.0.0.1", "dttest_other");
    QVERIFY(builder.Database()->connection->Connected());
    QCOMPARE(builder.Database()->host, QString("127.0.0.1"));
    QCOMPARE(builder.DatabaseName(), QString("dttest_other"));
    builder.Free();
    QVERIFY(!builder.Database());
    QVERIFY(builder.DatabaseName().isEmpty());
}

// The window connects on the GUI thread; the build then runs on a worker of its own.
void Build::buildOnWorkerThread()
{
    ScratchDatabase database;
    database.Exec("DROP DATABASE `" + database.Name() + "`");
    RecordingObserver observer;
    QZDomusterra builder(observer, {}, 0);
    builder.Init("127.0.0.1", database.Name());
    QString failure;
    // The build's exceptions are caught inside the thread and kept as text, since an exception
    // leaving the thread function would end the process; an empty failure means the build
    // succeeded.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            builder.CreateOrUpdateDatabase();
        } catch (const std::exception &error) {
            failure = error.what();
        }
    }));
    worker->start();
    // The build gets up to two minutes before the test fails.
    QVERIFY(worker->wait(120000));
    QCOMPARE(failure, QString());
    QCOMPARE(observer.events, ExpectedEvents(database.Name(), false));
    // A new database holds one seeded user.
    QCOMPARE(database.Scalar("SELECT COUNT(*) FROM `" + database.Name() + "`.users").toInt(), 1);
}

QTEST_MAIN(Build)
#include "Build.moc"
