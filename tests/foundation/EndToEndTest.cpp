#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/ServerHostUnit.h"
#include "platform/registry/RegistryKey.h"
#include "platform/settings/Settings.h"
#include "platform/xml/ConfigDocument.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/DialogScript.h"
#include "tests/support/InstalledPrograms.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <optional>

namespace
{
const int stepTimeout = 60000;
const int setupTimeout = 300000;

// One step of the run command, a script of scripts/, with the test's settings and registry.
int RunScript(const QString &script, const QStringList &arguments = {})
{
    QProcess step;
    step.setProcessChannelMode(QProcess::ForwardedChannels);
    step.start("bash", QStringList{QString(DOMUSTERRA_SOURCE_DIR) + "/scripts/" + script} + arguments);
    if (!step.waitForFinished(stepTimeout))
        return -1;
    return step.exitStatus() == QProcess::NormalExit ? step.exitCode() : -1;
}


// A count over the server's catalogue for the database.
int CountFor(const QString &sql, const QString &database)
{
    QSqlDatabase server = ScratchDatabase::ServerConnection("endtoend_watch");
    QSqlQuery query(server);
    query.prepare(sql);
    query.addBindValue(database);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Connections of this account that have the database selected.
int ConnectionsTo(const QString &database)
{
    return CountFor("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = ?", database);
}

int Tables(const QString &database)
{
    return CountFor("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?", database);
}

QStringList ShippedFiles()
{
    QStringList files = QDir(QString(DOMUSTERRA_SOURCE_DIR) + "/resources").entryList(QDir::Files);
    files.removeAll("CMakeLists.txt");
    return files;
}
}

// The README's run command, step by step, as a new user meets it: a clean program folder,
// the private database server, the registry step, the first start handed over to the setup
// tool, the program at its login on the new database, the Administrator logged in; then the
// command once more, which just starts the program.
class EndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!dbg)
            dbg = new QZDebug;
    }

    void theRunCommandUpToTheAdministratorsLogin()
    {
        TestEnvironment environment;
        ScratchDatabase database;
        database.Exec("DROP DATABASE `" + database.Name() + "`");
        environment.SetSetting("database/name", database.Name());

        // What the build puts into build/bin, in a folder of its own.
        InstalledPrograms programs(environment.ProgramFolder());
        QVERIFY(programs.Install("Domusterra"));
        QVERIFY(programs.Install("Schemator"));
        for (const QString &file : ShippedFiles())
            QVERIFY2(programs.Install(file), qPrintable(file));

        // The private database server; it answers already, so it is left as it is.
        QCOMPARE(RunScript("dbserver.sh", {"start"}), 0);
        QCOMPARE(RunScript("firstrun.sh", {environment.ProgramFolder()}), 0);
        QCOMPARE(TestRegistry::FirstStart(), std::optional<int>(0));
        QCOMPARE(StartupSteps::ReadFile(environment.ProgramFolder() + "Domusterra.config.XML"), StartupSteps::ConfigWithServerHost("127.0.0.1"));

        // The first start hands over to the setup tool and ends.
        QCOMPARE(programs.Run("Domusterra", stepTimeout), 0);

        // The setup tool builds the database, records the first start and starts the program
        // again, which connects to the new database and waits at its login.
        QTRY_COMPARE_WITH_TIMEOUT(TestRegistry::FirstStart(), std::optional<int>(1), setupTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(programs.Running("Schemator").isEmpty(), stepTimeout);
        QCOMPARE(Tables(database.Name()), 20);
        QTRY_COMPARE_WITH_TIMEOUT(programs.Running("Domusterra").size(), 1, stepTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(ConnectionsTo(database.Name()) > 0, stepTimeout);
        programs.End("Domusterra");
        QTRY_COMPARE_WITH_TIMEOUT(ConnectionsTo(database.Name()), 0, stepTimeout);

        // The command again: the recorded first start stays, and the program just starts.
        QCOMPARE(RunScript("firstrun.sh", {environment.ProgramFolder()}), 0);
        QCOMPARE(TestRegistry::FirstStart(), std::optional<int>(1));
        QVERIFY(programs.Start("Domusterra"));
        QTRY_VERIFY_WITH_TIMEOUT(ConnectionsTo(database.Name()) > 0, stepTimeout);
        QVERIFY(programs.Running("Schemator").isEmpty());
        programs.End("Domusterra");

        // At the login the Administrator logs in with the initial password: the same start-up,
        // in this process, where the test can type.
        RecordingLauncher launcher;
        ScriptedPrompt prompt;
        QCOMPARE(QZStartup::Start(), QZStartup::Road::MessageLoop);
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        login.Then([] {
            StartupSteps::LogInAsAdministrator();
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
        });
        prompt.Answer(Prompt::Answer::Yes);
        QZStartup::RunMessageLoop();
        QCOMPARE(serverHost.Shows(), 0);
        QCOMPARE(login.Shows(), 1);
        QCOMPARE(mainConfig->currentUserId, 1);
        QCOMPARE(mainConfig->currentUserName, QString("Administrator"));
        QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Administrator"));
        QVERIFY(launcher.Requests().isEmpty());
        QCOMPARE(prompt.Texts(), QStringList{"Do you want to close the \"Domusterra\" application?"});
        QZStartup::Finish();
    }

    void theFirstRunStepWritesOnce_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("no key") << QVariant() << 0;
        QTest::newRow("setup finished") << QVariant(1) << 1;
        QTest::newRow("setup pending") << QVariant(0) << 0;
    }

    void theFirstRunStepWritesOnce()
    {
        QFETCH(QVariant, before);
        QFETCH(int, after);
        TestEnvironment environment;
        if (before.isValid())
            TestRegistry::Store("FirstStart", before.toInt());
        QCOMPARE(RunScript("firstrun.sh", {environment.ProgramFolder()}), 0);
        QCOMPARE(TestRegistry::FirstStart(), std::optional<int>(after));
        // The key stays one the programs may write: the setup tool records the finished setup there.
        RegistryKey key;
        QVERIFY(key.Open(ProgramKey::Path, RegistryKey::Access::ReadWrite, false));
    }

    void anExistingConfigurationFileIsLeftAlone()
    {
        TestEnvironment environment;
        const QString path = environment.ProgramFolder() + "Domusterra.config.XML";
        StartupSteps::WriteFile(path, ConfigDocument::TemplateText());
        QCOMPARE(RunScript("firstrun.sh", {environment.ProgramFolder()}), 0);
        QCOMPARE(StartupSteps::ReadFile(path), ConfigDocument::TemplateText());
    }

    void theWrittenFileNamesThePrivateServer()
    {
        TestEnvironment environment;
        QCOMPARE(RunScript("firstrun.sh", {environment.ProgramFolder()}), 0);
        QZMainConfig config;
        QVERIFY(config.InitUserConfigArray());
        QCOMPARE(config.GetUserConfigAttr1("ServerHost"), QString("127.0.0.1"));
        QCOMPARE(config.GetUserConfigAttr1("Username"), QString());
        QCOMPARE(config.GetUserConfigAttr1("Password"), QString());
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
