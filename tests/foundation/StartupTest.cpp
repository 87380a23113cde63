/*
 * Drives the program's start-up down each of its roads and checks what every road leaves behind: a
 * malformed configuration, an unfinished setup handed to the setup tool, an unreachable server, a
 * missing database, an unforeseen exception and a finished setup that logs in. The checks cover
 * the prompt texts, the launcher's requests, the globals db and mainConfig, and which forms exist.
 * init gives each test a fresh environment, launcher and scripted prompt. cleanup finishes the
 * start and deletes the globals, so each test's Start builds them anew. Tests that reach the
 * message loop arm their DialogScript answers before calling QZStartup::RunMessageLoop.
 */
#include "foundation/AboutFormUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/SendMeYourRequestUnit.h"
#include "foundation/ServerHostUnit.h"
#include "platform/settings/Settings.h"
#include "platform/xml/ConfigDocument.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/DecoyListener.h"
#include "tests/support/DialogScript.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Expected text of the initialization-failure prompt, compared exactly against what the scripted
// prompt recorded.
const QString messageA = "Initialization failed.\nApplication will now exit.";
// Expected text of the connection-failure prompt. A start against an unreachable server records it
// exactly once before the server address dialog.
const QString messageC = "Connection to database failed.\nPlease follow the instructions from the next window and "
                         "set the correct IP.\n\nCheck if your FIREWALL is activated and if is stopping the access "
                         "to database for \"Velmora Applications\".";

// Builds the selection-failure text with the database name between quotes. Tests compare it with
// both the recorded prompt and QZStartup::SelectionFailedMessage.
QString MessageB(const QString &database)
{
    return "Database selection failed.\nUnable to select database \"" + database
           + "\".\n\nPlease check if your have installed the database server for \"Velmora Applications\".";
}

// Reads the six global form pointers at call time, so the list shows whether each form exists now.
// MainForm must stay first, because onlyTheMainWindowEndsTheProgram skips it with mid(1).
QList<QWidget *> Forms()
{
    return {MainForm, LoginForm, ServerHostForm, AboutForm, HintHelpForm, SendMeYourRequestForm};
}

// Appending the process id gives each test process its own name, so runs side by side do not share
// the database name the start is pointed at.
QString MissingDatabase()
{
    return "dttest_missing_" + QString::number(QCoreApplication::applicationPid());
}

// A desktop that fails in a way nobody foresaw.
class ThrowingLauncher : public RecordingLauncher
{
public:
    // Throws a type outside std::exception where the start asks for the setup tool, so the
    // hand-over never records a request.
    bool StartProgram(const QString &, const QStringList &) override { throw EEquation{1, "not a std::exception"}; }
};

// True only when every one of the six pointers is null: either the road created no form, or Finish
// removed them all.
bool NoForms()
{
    for (QWidget *form : Forms())
        if (form)
            return false;
    return true;
}
}

// The start-up's roads, taken in this process with the real server, a private program
// folder, settings and registry, a recording launcher and scripted message boxes.
class StartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    // Records the programs the start asks the desktop to run, such as the setup tool on an
    // unfinished setup.
    std::unique_ptr<RecordingLauncher> launcher;
    // Records each message box text and gives the answers queued with Answer, so no real dialog
    // blocks the test.
    std::unique_ptr<ScriptedPrompt> prompt;

    // Plain concatenation, so ProgramFolder is taken to end with a separator.
    QString ConfigPath() const { return environment->ProgramFolder() + "Domusterra.config.XML"; }

    void WriteConfig(const QByteArray &bytes) { StartupSteps::WriteFile(ConfigPath(), bytes); }

    // A finished setup on that database, the configuration naming that server, and the start.
    QZStartup::Road StartOn(const QString &database, const QString &serverHost, int firstStart = 1)
    {
        // The database the start connects to and selects after the server answers.
        environment->SetSetting("database/name", database);
        // Defaults to 1, which counts as a finished setup. aFinishedSetupConnectsAndLogsIn also
        // passes 2, while a missing key or 0 hands over to the setup tool.
        TestRegistry::Store("FirstStart", firstStart);
        // Written last, just before the start reads the configuration file.
        WriteConfig(StartupSteps::ConfigWithServerHost(serverHost));
        return QZStartup::Start();
    }

private Q_SLOTS:
    // Runs before every test function, so no recorded request or text carries over from the last
    // test.
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        launcher = std::make_unique<RecordingLauncher>();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    // Finish comes first, closing the connection and removing the forms while db and mainConfig
    // still exist. The globals are then deleted and nulled, so the next Start makes new ones and
    // NoForms and the null checks start clean. The helpers go in the reverse of their creation
    // order.
    void cleanup()
    {
        QZStartup::Finish();
        delete db;
        delete mainConfig;
        db = nullptr;
        mainConfig = nullptr;
        prompt.reset();
        launcher.reset();
        environment.reset();
    }

    void theApplicationIsNamed()
    {
        QZStartup::Start();
        QCOMPARE(QApplication::applicationDisplayName(), QString("Redezirivu Domusterra"));
    }

    // The document stops inside its first child element, so parsing fails. Nothing after the
    // configuration step may have run: no launch, no registry entry, no connection, no form.
    void aMalformedConfigurationEndsBeforeRegistryAndServer()
    {
        WriteConfig("<?xml version=\"1.0\"?>\n<root>\n  <ServerHost attr1=\"127.0.0.1\"");
        QCOMPARE(QZStartup::Start(), QZStartup::Road::InitializationFailed);
        QCOMPARE(prompt->Texts(), QStringList{messageA});
        QVERIFY(launcher->Requests().isEmpty());
        QVERIFY(QDir(environment->RegistryRoot()).isEmpty());
        QVERIFY(!mainConfig->exitApplication);
        QCOMPARE(db->connection, nullptr);
        QVERIFY(NoForms());
    }

    // Well-formed XML whose ServerHost child carries one attribute instead of two fails the same
    // way as a broken file.
    void aChildWithoutTwoAttributesIsAnInitializationFailure()
    {
        WriteConfig("<root><ServerHost attr1=\"127.0.0.1\"/></root>");
        QCOMPARE(QZStartup::Start(), QZStartup::Road::InitializationFailed);
        QCOMPARE(prompt->Texts(), QStringList{messageA});
    }

    // A missing FirstStart key and the value 0 both mean the setup is unfinished.
    void anUnfinishedSetupHandsOverToTheSetupTool_data()
    {
        QTest::addColumn<QVariant>("firstStart");
        QTest::newRow("no key") << QVariant();
        QTest::newRow("FirstStart 0") << QVariant(0);
    }

    // Main still returns 0 on this road. The only side effects are the launch request for
    // Schemator in the program folder, the exit flag, and a configuration file copied from the
    // template.
    void anUnfinishedSetupHandsOverToTheSetupTool()
    {
        QFETCH(QVariant, firstStart);
        if (firstStart.isValid())
            TestRegistry::Store("FirstStart", firstStart.toInt());
        QCOMPARE(QZStartup::Main(), 0);
        QCOMPARE(launcher->Requests(), QStringList{"start " + environment->ProgramFolder() + "Schemator"});
        QVERIFY(prompt->requests.isEmpty());
        QVERIFY(mainConfig->exitApplication);
        QCOMPARE(db->connection, nullptr);
        QVERIFY(NoForms());
        // A fresh folder got its configuration file from the template on the way.
        QCOMPARE(StartupSteps::ReadFile(ConfigPath()), ConfigDocument::TemplateText());
    }

    void anUnreachableServerAsksForTheAddressBeforeTheLogin_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Exit") << "Exit";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window manager's close") << "close";
    }

    // Each row leaves the server address dialog a different way: its exit button, the Escape key,
    // or a plain close. The expected outcome is the same for all three.
    void anUnreachableServerAsksForTheAddressBeforeTheLogin()
    {
        QFETCH(QString, way);
        // The address is unreachable here, so Start stops in front of the message loop having
        // shown only the connection-failure prompt.
        QCOMPARE(StartOn(MissingDatabase(), "127.0.0.2"), QZStartup::Road::MessageLoop);
        QCOMPARE(prompt->Texts(), QStringList{messageC});
        QVERIFY(mainConfig->connectionFailed);
        QVERIFY(mainConfig->optionRows.isEmpty());
        // On this road the start has made every form but shows none before the loop runs.
        for (QWidget *form : Forms())
            QVERIFY(form && !form->isVisible());

        // Collects the forms that reached a scripted step, so the test can tell whether the login
        // ever came.
        QStringList shown;
        DialogScript serverHost(ServerHostForm, [&shown, way] {
            shown << "ServerHostForm";
            if (way == "Exit")
                ServerHostForm->BitBtn1->click();
            else if (way == "Escape")
                QTest::keyClick(ServerHostForm, Qt::Key_Escape);
            else
                ServerHostForm->close();
        });
        // Were the login reached, it would try to log in over the connection that failed.
        DialogScript login(LoginForm, [&shown] {
            shown << "LoginForm";
            LoginForm->BitBtn1->click();
        });
        login.Then([&shown] {
            shown << "LoginForm";
            StartupSteps::LogInAsAdministrator();
        });
        QZStartup::RunMessageLoop();
        // Every way out of it ends the program without the login dialog and without the close question.
        QCOMPARE(shown, QStringList{"ServerHostForm"});
        QVERIFY(mainConfig->exitApplication);
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(prompt->Texts(), QStringList{messageC});
    }

    // The configured server host is the text the decoy supplies. The start must treat it as one
    // unreachable address, and the decoy must never be contacted.
    void anAddressWithPairsOfItsOwnReachesNothing()
    {
        DecoyListener decoy;
        QCOMPARE(StartOn(MissingDatabase(), decoy.InjectedAddress()), QZStartup::Road::MessageLoop);
        QCOMPARE(prompt->Texts(), QStringList{messageC});
        QVERIFY(mainConfig->connectionFailed);
        QVERIFY(!decoy.Reached());
    }

    // A real schema lets the second address reach the server, so the login follows the address
    // dialog and the options get loaded.
    void anUnreachableServerThenAGoodAddressLeadsToTheLogin()
    {
        SchemaFixture database;
        QCOMPARE(StartOn(database.Name(), "127.0.0.2"), QZStartup::Road::MessageLoop);

        // Only the Then steps append, so the expected list holds one entry per form that reached
        // those steps.
        QStringList shown;
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        serverHost.Then([&shown] {
            shown << "ServerHostForm";
            StartupSteps::TypeAddress({"127", "0", "0", "1"});
            ServerHostForm->BitBtn2->click();
        });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        login.Then([&shown] {
            shown << "LoginForm";
            LoginForm->BitBtn1->click();
        });
        QZStartup::RunMessageLoop();
        QCOMPARE(shown, QStringList({"ServerHostForm", "LoginForm"}));
        QVERIFY(!mainConfig->optionRows.isEmpty());
    }

    // The good address reaches the server, but the database is missing, so the selection-failure
    // prompt follows the connection one. The start then ends without the login and without setting
    // exitApplication.
    void aMissingDatabaseBehindTheStartUpDialogEndsTheProgram()
    {
        const QString missing = MissingDatabase();
        QCOMPARE(StartOn(missing, "127.0.0.2"), QZStartup::Road::MessageLoop);

        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        serverHost.Then([] {
            StartupSteps::TypeAddress({"127", "0", "0", "1"});
            ServerHostForm->BitBtn2->click();
        });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        QZStartup::RunMessageLoop();
        // The application was told to terminate: the login dialog never comes.
        QCOMPARE(prompt->Texts(), QStringList({messageC, MessageB(missing)}));
        QCOMPARE(serverHost.Shows(), 1);
        QCOMPARE(login.Shows(), 0);
        QVERIFY(!mainConfig->exitApplication);
    }

    // The server answers but the database does not exist. The start ends on SelectionFailed before
    // any form is made, with exactly one prompt.
    void aMissingDatabaseEnds()
    {
        const QString missing = MissingDatabase();
        QCOMPARE(StartOn(missing, "127.0.0.1"), QZStartup::Road::SelectionFailed);
        QCOMPARE(prompt->Texts(), QStringList{MessageB(missing)});
        QVERIFY(NoForms());
        // The connection stays open on this road.
        QVERIFY(db->connection->Connected());
    }

    // FirstStart is left unset, so the start reaches the hand-over, where ThrowingLauncher throws.
    // Main still returns 0 and shows only the generic text.
    void anUnforeseenFailureIsNamedAsSuch()
    {
        // Thrown where the start hands over to the setup tool; it is no std::exception, so
        // only the program's last resort catches it.
        const ThrowingLauncher throwing;
        QCOMPARE(QZStartup::Main(), 0);
        QCOMPARE(prompt->Texts(), QStringList{"An unexpected error ended the program."});
        QVERIFY(NoForms());
    }

    // Start with no database setting leaves mainConfig with the name used in the first comparison.
    void theSystemsDatabaseIsNamedInMessageB()
    {
        QCOMPARE(QZStartup::SelectionFailedMessage("domusterra"), MessageB("domusterra"));
        QZStartup::Start();
        QCOMPARE(mainConfig->databaseName, QString("domusterra"));
    }

    void aFinishedSetupConnectsAndLogsIn_data()
    {
        QTest::addColumn<int>("firstStart");
        QTest::addColumn<QString>("serverHost");
        QTest::newRow("FirstStart 1") << 1 << "127.0.0.1";
        QTest::newRow("FirstStart 2, no address: the default one") << 2 << "";
    }

    // With a reachable server and an existing schema, Start must make no prompt, launch nothing
    // and load the options. The loop then runs the login script.
    void aFinishedSetupConnectsAndLogsIn()
    {
        QFETCH(int, firstStart);
        QFETCH(QString, serverHost);
        SchemaFixture database;
        QCOMPARE(StartOn(database.Name(), serverHost, firstStart), QZStartup::Road::MessageLoop);
        QVERIFY(prompt->requests.isEmpty());
        QVERIFY(launcher->Requests().isEmpty());
        QVERIFY(!mainConfig->connectionFailed);
        QCOMPARE(db->host, QString("127.0.0.1"));
        QVERIFY(!mainConfig->optionRows.isEmpty());

        DialogScript serverHostDialog(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        login.Then([] {
            StartupSteps::LogInAsAdministrator();
            // Logged in, the user closes the window and says Yes to the question.
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
        });
        // Queued before the loop, so the close question gets Yes and the loop ends.
        prompt->Answer(Prompt::Answer::Yes);
        QZStartup::RunMessageLoop();

        QCOMPARE(serverHostDialog.Shows(), 0);
        QCOMPARE(login.Shows(), 1);
        QCOMPARE(mainConfig->currentUserId, 1);
        QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Administrator"));
        QCOMPARE(prompt->Texts(), QStringList{"Do you want to close the \"Domusterra\" application?"});

        // Finish must close the connection and remove every form.
        QZStartup::Finish();
        QVERIFY(!db->connection->Connected());
        QVERIFY(NoForms());
    }

    void onlyTheMainWindowEndsTheProgram()
    {
        SchemaFixture database;
        QCOMPARE(StartOn(database.Name(), "127.0.0.1"), QZStartup::Road::MessageLoop);
        // With Qt's quit-on-close attribute only on MainForm, closing any other form does not end
        // the application.
        QVERIFY(MainForm->testAttribute(Qt::WA_QuitOnClose));
        for (QWidget *form : Forms().mid(1))
            QVERIFY2(!form->testAttribute(Qt::WA_QuitOnClose), qPrintable(form->objectName()));
    }

    void theMenuOpensTheServerAddressDialog()
    {
        SchemaFixture database;
        QCOMPARE(StartOn(database.Name(), "127.0.0.1"), QZStartup::Road::MessageLoop);
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        MainForm->MMChangeDatabaseIP->trigger();
        QCOMPARE(serverHost.Shows(), 1);
        // Opened from the menu, the dialog runs in menu mode rather than as part of the start.
        QVERIFY(ServerHostForm->menuMode);
    }

    void theHelpMenuOpensAboutAndTheRequestWindow()
    {
        SchemaFixture database;
        QCOMPARE(StartOn(database.Name(), "127.0.0.1"), QZStartup::Road::MessageLoop);
        // Each script rejects its dialog when it appears, so both triggers return and each show is
        // counted once.
        DialogScript about(AboutForm, [] { AboutForm->reject(); });
        DialogScript request(SendMeYourRequestForm, [] { SendMeYourRequestForm->reject(); });
        MainForm->MMAboutManageDomusterra->trigger();
        MainForm->MMSendMeYourRequest->trigger();
        QCOMPARE(about.Shows(), 1);
        QCOMPARE(request.Shows(), 1);
    }
};

// Creates the QApplication and runs the private slots in order, calling init and cleanup around
// each. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
