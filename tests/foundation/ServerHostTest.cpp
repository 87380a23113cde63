#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/ServerHostUnit.h"
#include "platform/settings/Settings.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/DialogScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Prompt texts compared verbatim with the recorded requests.
const QString wrongPart = "Please correct the IP address, only numbers are allowed.";
const QString missingPart = "Please insert a valid IP address.";
const QString unreachable = "Your MySql server might not be started or your IP address is not valid.\n\nPlease try again.";

QByteArray Config(const QString &serverHosts)
{
    return ("<?xml version=\"1.0\"?>\n<root>\n  <Username attr1=\"\" attr2=\"false\"/>\n"
            "  <Password attr1=\"\" attr2=\"false\"/>\n" + serverHosts + "</root>").toUtf8();
}

QByteArray HostElement(const QString &address)
{
    return QString("  <ServerHost attr1=\"%1\" attr2=\"\"/>\n").arg(address).toUtf8();
}

QStringList Shown()
{
    // The four edits, left to right, as the dialog shows them.
    return {ServerHostForm->Edit1->text(), ServerHostForm->Edit2->text(), ServerHostForm->Edit3->text(),
            ServerHostForm->Edit4->text()};
}

bool Connected()
{
    // False when db has no connection object at all, not only when the connection is down.
    return db->connection && db->connection->Connected();
}
}

// The server-address dialog in both of its uses, on a real server.
class ServerHostTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Recreated in init and dropped in cleanup, so Texts() holds only the current test's prompts.
    std::unique_ptr<ScriptedPrompt> prompt;

    // Writes the bytes and makes mainConfig read them again, so the dialog and the save work on
    // the new file. A failed read fails the test.
    void UseConfig(const QByteArray &bytes)
    {
        world->WriteConfig(bytes);
        QVERIFY(mainConfig->InitUserConfigArray());
    }

    void LogInAsAdministrator()
    {
        // The login form is shown first because the login step types into it and clicks its
        // button.
        LoginForm->show();
        StartupSteps::LogInAsAdministrator();
    }

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        // The second user, Zed, whose password is stored as SHA1 of 'zed pass'; the menu test logs
        // in as Zed after a successful save.
        world->database.Exec("INSERT INTO users (parent_id, active, `rank`, username, password, path) "
                             "VALUES (1, 1, 1, 'Zed', SHA1('zed pass'), '/1/2/')");
    }

    void init()
    {
        prompt = std::make_unique<ScriptedPrompt>();
        // Each test starts in start-up use with a known host, no login, no pending exit and no
        // loaded option rows.
        mainConfig->ClearLoginState();
        mainConfig->exitApplication = false;
        mainConfig->connectionFailed = false;
        mainConfig->optionRows.clear();
        ServerHostForm->startUpMode = true;
        ServerHostForm->menuMode = false;
        UseConfig(Config(HostElement("127.0.0.1")));
        // Reconnects only when a previous test closed or lost the connection.
        if (!Connected())
            QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
        ServerHostForm->show();
    }

    void cleanup()
    {
        ServerHostForm->hide();
        LoginForm->hide();
        MainForm->hide();
        prompt.reset();
    }

    void cleanupTestCase() { world.reset(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label1") << "Label1" << "QLabel" << "Your server host is incorrect.";
        QTest::newRow("Label2") << "Label2" << "QLabel" << "Please set the server host.";
        QTest::newRow("Label6") << "Label6" << "QLabel" << "Server IP";
        QTest::newRow("Label3") << "Label3" << "QLabel" << ".";
        QTest::newRow("Label4") << "Label4" << "QLabel" << ".";
        QTest::newRow("Label5") << "Label5" << "QLabel" << ".";
        QTest::newRow("Label7") << "Label7" << "QLabel" << "Example: 192.168.234.123 or 127.0.0.1";
        for (const char *edit : {"Edit1", "Edit2", "Edit3", "Edit4"})
            QTest::newRow(edit) << edit << "QLineEdit" << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << "QPushButton" << "Exit";
        QTest::newRow("BitBtn2") << "BitBtn2" << "QPushButton" << "Save";
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QWidget *control = ServerHostForm->findChild<QWidget *>(name);
        QVERIFY(control);
        QVERIFY(control->inherits(kind.toLatin1()));
        // The edits have no caption to compare, and every line edit takes at most three
        // characters.
        if (!caption.isEmpty())
            QCOMPARE(control->property("text").toString(), caption);
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->maxLength(), 3);
        QCOMPARE(ServerHostForm->windowTitle(), QString("Server Host Configuration"));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("message");
        // Emptiness is judged over all four parts before the digits: "abc" with an empty second
        // part still gives missingPart.
        QTest::newRow("first part empty") << QStringList{"", "0", "0", "1"} << missingPart;
        QTest::newRow("last part blank") << QStringList{"127", "0", "0", "  "} << missingPart;
        QTest::newRow("empty before a wrong one") << QStringList{"abc", "", "0", "1"} << missingPart;
        QTest::newRow("letters") << QStringList{"127", "0", "x", "1"} << wrongPart;
        QTest::newRow("256") << QStringList{"256", "0", "0", "1"} << wrongPart;
        QTest::newRow("999") << QStringList{"127", "999", "0", "1"} << wrongPart;
        // Only plain digits from 0 to 255 pass. Signs, inner blanks, values like 256 or 999 and
        // digits of another script are refused.
        QTest::newRow("plus sign") << QStringList{"127", "0", "0", "+1"} << wrongPart;
        QTest::newRow("minus sign") << QStringList{"127", "-5", "0", "1"} << wrongPart;
        QTest::newRow("inner blank") << QStringList{"127", "0", "0 1", "1"} << wrongPart;
        QTest::newRow("other digits") << QStringList{"127", "0", "0", QString::fromUtf8("\u0661")} << wrongPart;
    }

    void refusedAddresses()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, message);
        // A refusal leaves the file byte-identical, keeps the dialog open and keeps the edits as
        // typed, untrimmed.
        const QByteArray before = world->ReadConfig();
        StartupSteps::TypeAddress(parts);
        ServerHostForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(world->ReadConfig(), before);
        QVERIFY(ServerHostForm->isVisible());
        QCOMPARE(Shown(), parts);
    }

    void partsAreSavedTrimmedAndTheDatabaseSelected_data()
    {
        QTest::addColumn<QStringList>("parts");
        // Three characters at most fit into each edit.
        QTest::newRow("blanks around") << QStringList{"127", "0 ", "\t0", " 1 "};
        // Saved plain: the resolver would read a leading zero as octal.
        QTest::newRow("leading zeros") << QStringList{"127", "000", "00", "001"};
    }

    void partsAreSavedTrimmedAndTheDatabaseSelected()
    {
        QFETCH(QStringList, parts);
        mainConfig->connectionFailed = true;
        StartupSteps::TypeAddress(parts);
        ServerHostForm->BitBtn2->click();
        QVERIFY(prompt->requests.isEmpty());
        // The saved address is in the file, in mainConfig and in db->host. The connection is live
        // and the option rows are loaded.
        QVERIFY(world->ReadConfig().contains("<ServerHost attr1=\"127.0.0.1\" attr2=\"\"/>"));
        QCOMPARE(mainConfig->GetUserConfigAttr1("ServerHost"), QString("127.0.0.1"));
        QCOMPARE(db->host, QString("127.0.0.1"));
        QVERIFY(Connected());
        QVERIFY(!mainConfig->optionRows.isEmpty());
        QVERIFY(!ServerHostForm->isVisible());
        // A successful save does not clear the flag; at start-up the login follows elsewhere.
        QVERIFY(mainConfig->connectionFailed);
        QVERIFY(!LoginForm->isVisible());
        QVERIFY(!mainConfig->exitApplication);
    }

    void boundaryPartsAreAccepted()
    {
        // 0 and 255 are parts of an address; the connection attempt then decides.
        StartupSteps::TypeAddress({"127", "0", "0", "255"});
        ServerHostForm->BitBtn2->click();
        // The address is written before the connection is tried, so the file changes even though
        // the prompt then reports it unreachable.
        QVERIFY(world->ReadConfig().contains("<ServerHost attr1=\"127.0.0.255\" attr2=\"\"/>"));
        QCOMPARE(prompt->Texts(), QStringList{unreachable});
    }

    void anUnreachableAddressKeepsTheDialogOpen()
    {
        // No server listens on 127.0.0.2. The flag stays set, no connection remains and no option
        // rows are loaded.
        StartupSteps::TypeAddress({"127", "0", "0", "2"});
        ServerHostForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{unreachable});
        QVERIFY(mainConfig->connectionFailed);
        QVERIFY(ServerHostForm->isVisible());
        QVERIFY(!Connected());
        QVERIFY(mainConfig->optionRows.isEmpty());
    }

    void showIP_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        // The stored value is split at dots into the first four parts. Extra parts are dropped,
        // and missing parts leave their edits empty.
        QTest::newRow("four parts") << "10.20.30.40" << QStringList{"10", "20", "30", "40"};
        QTest::newRow("five parts") << "10.20.30.40.50" << QStringList{"10", "20", "30", "40"};
        QTest::newRow("two parts") << "10.20" << QStringList{"10", "20", "", ""};
        QTest::newRow("empty keeps what was there") << "" << QStringList{"1", "2", "3", "4"};
    }

    void showIP()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        // Hidden first so that the show below reads the newly loaded address.
        ServerHostForm->hide();
        StartupSteps::TypeAddress({"1", "2", "3", "4"});
        UseConfig(Config(HostElement(stored)));
        ServerHostForm->show();
        QCOMPARE(Shown(), shown);
        QCOMPARE(ServerHostForm->focusWidget(), ServerHostForm->Edit1);
    }

    void twoElementsTheOneReadIsTheOneWritten()
    {
        ServerHostForm->hide();
        UseConfig(Config(HostElement("10.0.0.9") + HostElement("127.0.0.2")));
        ServerHostForm->show();
        QCOMPARE(Shown(), QStringList({"127", "0", "0", "2"}));
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        ServerHostForm->BitBtn2->click();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(world->ReadConfig(), Config(HostElement("10.0.0.9") + HostElement("127.0.0.1")));
        QCOMPARE(db->host, QString("127.0.0.1"));
        QVERIFY(!ServerHostForm->isVisible());
        // Shown again, the dialog holds the address just saved.
        StartupSteps::TypeAddress({});
        ServerHostForm->show();
        QCOMPARE(Shown(), QStringList({"127", "0", "0", "1"}));
    }

    void aFileWithoutTheElementIsLeftAsItWas()
    {
        // A file without the element is not extended. The save logs one line from BitBtn2Click,
        // prompts nothing and keeps the dialog open.
        UseConfig(Config(QByteArray()));
        const QByteArray before = world->ReadConfig();
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        LogCapture log;
        ServerHostForm->BitBtn2->click();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(world->ReadConfig(), before);
        QVERIFY(ServerHostForm->isVisible());
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY(log.Lines().first().startsWith("TServerHostForm::BitBtn2Click -> "));
    }

    void aMissingFileIsWrittenFromItsTemplateFirst()
    {
        // With the file gone, the save writes the template text and fills in the ServerHost attr1
        // of that template.
        QFile::remove(world->ConfigPath());
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        ServerHostForm->BitBtn2->click();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(world->ReadConfig(), QByteArray(ConfigDocument::TemplateText()).replace(
                                          "<ServerHost attr1=\"\"", "<ServerHost attr1=\"127.0.0.1\""));
    }

    void anUnparsableFileEndsTheProgram_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("start-up use") << false;
        QTest::newRow("menu use, connected") << true;
    }

    void anUnparsableFileEndsTheProgram()
    {
        QFETCH(bool, menu);
        ServerHostForm->startUpMode = !menu;
        ServerHostForm->menuMode = menu;
        MainForm->show();
        // Truncated XML that cannot be parsed. In either use this prompts once, sets
        // exitApplication and hides both windows.
        world->WriteConfig("<root><ServerHost attr1=\"\"");
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        ServerHostForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{"Unable to save the configuration file.\nThis Application will exit.\n"
                                              "Please restart the application."});
        QVERIFY(mainConfig->exitApplication);
        QVERIFY(!ServerHostForm->isVisible());
        QVERIFY(!MainForm->isVisible());
    }

    void exitByUse_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("ends");
        // Only menu use with a live connection returns to the program. Every other pair ends it,
        // and the three ways of leaving behave alike.
        for (const char *way : {"Exit", "Escape", "window manager's close"}) {
            QTest::addRow("start-up use, connected, %s", way) << false << true << way << true;
            QTest::addRow("start-up use, not connected, %s", way) << false << false << way << true;
            QTest::addRow("menu use, connected, %s", way) << true << true << way << false;
            QTest::addRow("menu use, not connected, %s", way) << true << false << way << true;
        }
    }

    void exitByUse()
    {
        QFETCH(bool, menu);
        QFETCH(bool, connected);
        QFETCH(QString, way);
        QFETCH(bool, ends);
        ServerHostForm->startUpMode = !menu;
        ServerHostForm->menuMode = menu;
        // The not-connected rows drop the connection before leaving.
        if (!connected)
            db->MySqlCloseConnection();
        MainForm->show();
        ServerHostForm->activateWindow();
        // The dialog must be the active window before any way of leaving is tried.
        QVERIFY(QTest::qWaitForWindowActive(ServerHostForm));
        if (way == "Escape")
            QTest::keyClick(ServerHostForm->Edit2, Qt::Key_Escape);
        else if (way == "Exit")
            ServerHostForm->BitBtn1->click();
        else
            ServerHostForm->close();
        QVERIFY(!ServerHostForm->isVisible());
        QCOMPARE(mainConfig->exitApplication, ends);
        // The main window closes without its question.
        QCOMPARE(MainForm->isVisible(), !ends);
        QVERIFY(prompt->requests.isEmpty());
        // Leaving never opens or closes the connection.
        QCOMPARE(Connected(), connected);
    }

    void enterInAnEditSaves_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
            QTest::newRow(name) << name;
    }

    void enterInAnEditSaves()
    {
        QFETCH(QString, edit);
        UseConfig(Config(HostElement("10.0.0.9")));
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        // Return in any of the four edits saves as Save does and closes the dialog.
        QTest::keyClick(ServerHostForm->findChild<QLineEdit *>(edit), Qt::Key_Return);
        QVERIFY(world->ReadConfig().contains("<ServerHost attr1=\"127.0.0.1\" attr2=\"\"/>"));
        QVERIFY(!ServerHostForm->isVisible());
    }

    void fromTheMenuASuccessAsksForANewLogin()
    {
        ServerHostForm->hide();
        LogInAsAdministrator();
        // The seeded Administrator has user id 1.
        QCOMPARE(mainConfig->currentUserId, 1);

        int userDuringLogin = -1;
        QString captionDuringLogin;
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        // The scripted step types a reachable address and saves. The login dialog that follows is
        // answered by its own step with Zed's credentials.
        serverHost.Then([] {
            StartupSteps::TypeAddress({"127", "0", "0", "1"});
            ServerHostForm->BitBtn2->click();
        });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        login.Then([&userDuringLogin, &captionDuringLogin] {
            userDuringLogin = mainConfig->currentUserId;
            captionDuringLogin = MainForm->windowTitle();
            StartupSteps::TypeCredentials("Zed", "zed pass");
            LoginForm->BitBtn2->click();
        });
        // Runs the dialog modally and returns after the scripted steps have run.
        ServerHostForm->QZShowModal();

        QCOMPARE(serverHost.Shows(), 1);
        QCOMPARE(login.Shows(), 1);
        // Nobody was logged in while the dialog asked, and the caption named nobody.
        QCOMPARE(userDuringLogin, 0);
        QCOMPARE(captionDuringLogin, QString("Redezirivu Domusterra"));
        // After the new login, the user and the caption name Zed.
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Zed"));
        QVERIFY(prompt->requests.isEmpty());
        // From the first menu call on, the dialog stays in its menu use.
        QVERIFY(ServerHostForm->menuMode && !ServerHostForm->startUpMode);
    }

    void fromTheMenuAFailedChangeThenExitEndsTheProgram()
    {
        ServerHostForm->hide();
        LogInAsAdministrator();
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        // The unreachable save keeps the dialog open. Exit in menu use without a connection then
        // ends the program, so no login is shown.
        serverHost.Then([] {
            StartupSteps::TypeAddress({"127", "0", "0", "2"});
            ServerHostForm->BitBtn2->click();
            QVERIFY(ServerHostForm->isVisible());
            ServerHostForm->BitBtn1->click();
        });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        ServerHostForm->QZShowModal();
        QCOMPARE(prompt->Texts(), QStringList{unreachable});
        QVERIFY(mainConfig->exitApplication);
        QCOMPARE(login.Shows(), 0);
    }

    void fromTheMenuLeavingWithAWorkingConnectionKeepsTheUser_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Exit") << false;
        QTest::newRow("window manager's close") << true;
    }

    void fromTheMenuLeavingWithAWorkingConnectionKeepsTheUser()
    {
        QFETCH(bool, closeBox);
        ServerHostForm->hide();
        LogInAsAdministrator();
        const QString host = db->host;
        DialogScript serverHost(ServerHostForm, [] { ServerHostForm->BitBtn1->click(); });
        // The close-box row leaves through the window close instead of Exit. Either way the dialog
        // appears once and no login follows.
        if (closeBox)
            serverHost.Then([] { ServerHostForm->close(); });
        DialogScript login(LoginForm, [] { LoginForm->BitBtn1->click(); });
        ServerHostForm->QZShowModal();
        QCOMPARE(serverHost.Shows(), 1);
        QCOMPARE(login.Shows(), 0);
        // The user, the caption, the connection and the host stay as they were before the dialog.
        QVERIFY(!mainConfig->exitApplication);
        QCOMPARE(mainConfig->currentUserId, 1);
        QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Administrator"));
        QVERIFY(Connected());
        QCOMPARE(db->host, host);
    }

    void aMissingDatabaseEndsWithoutTheExitFlag()
    {
        const QString kept = mainConfig->databaseName;
        // The process id makes the name unique, so no such database exists. The name is restored
        // and the connection closed at the end so init reconnects for the next test.
        mainConfig->databaseName = "dttest_missing_" + QString::number(QCoreApplication::applicationPid());
        StartupSteps::TypeAddress({"127", "0", "0", "1"});
        ServerHostForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{"Database selection failed.\nUnable to select database \""
                                              + mainConfig->databaseName + "\".\n\nPlease check if your have "
                                              "installed the database server for \"Velmora Applications\"."});
        // A failed database selection prompts with the database name but leaves the exit flag
        // unset and the dialog open.
        QVERIFY(!mainConfig->exitApplication);
        QVERIFY(ServerHostForm->isVisible());
        mainConfig->databaseName = kept;
        db->MySqlCloseConnection();
    }
};

QTEST_MAIN(ServerHostTest)
#include "ServerHostTest.moc"
