/*
 * Drives the global login dialog against a seeded database, with the desktop secret store replaced
 * by a private keyring. Each test starts in init with a fresh prompt recorder, cleared login
 * state, and a config file with empty name and password and both flags false. It also removes the
 * remembered password and shows the dialog. Tests then type credentials, click or press keys, and
 * check the login state, the dialog, the messages shown, the config file and the secret store.
 * SlowStore stands in for the store where the timing of its answers matters.
 */
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/keychain/SecretStore.h"
#include "platform/settings/Settings.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/DialogScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <utility>
#include <memory>
#include <utility>

namespace
{
// The one message for a wrong password, an unknown name, a deactivated agent and another agent's
// password, so it does not say which part failed.
const QString refused = "The user name or the password is incorect.\nPlease try again.";
const QString outsideLatin1 = "The user name and the password can hold only Western European (latin1) characters."
                              "\nPlease try again.";

// Builds a config file. attr1 holds the value and attr2 the remember flag for the name and the
// password. The values are inserted as given, without XML escaping.
QByteArray Config(const QString &name, const QString &nameFlag, const QString &password, const QString &passwordFlag)
{
    return QString("<?xml version=\"1.0\"?>\n<root>\n"
                   "  <Username attr1=\"%1\" attr2=\"%2\"/>\n"
                   "  <Password attr1=\"%3\" attr2=\"%4\"/>\n"
                   "  <ServerHost attr1=\"127.0.0.1\" attr2=\"\"/>\n</root>")
        .arg(name, nameFlag, password, passwordFlag)
        .toUtf8();
}

// std::nullopt when nothing is stored under the remembered-password key.
std::optional<QString> Remembered()
{
    return SecretStore::Current().Read(rememberedPasswordKey);
}

// A secret store that answers a while after it is asked, in memory. It counts the requests
// that came while another one was still unanswered.
class SlowStore : public SecretStore
{
public:
    // Greater than zero only if a request started while an earlier one was still unanswered.
    int overlapping = 0;
    std::function<void()> whileAsked;   // runs once, when the first request has started

protected:
    // Answers whether the key was found, with its secret or an empty string.
    void StartRead(const QString &key, Answered answered) override
    {
        const auto found = secrets.find(key);
        Later(answered, {found != secrets.end(), found != secrets.end() ? found->second : QString()});
    }
    // The value is stored at once; only the answer to the caller is delayed.
    void StartWrite(const QString &key, const QString &secret, Answered answered) override
    {
        secrets[key] = secret;
        Later(answered, {true, {}});
    }
    void StartRemove(const QString &key, Answered answered) override
    {
        secrets.erase(key);
        Later(answered, {true, {}});
    }

private:
    // Counts an overlap when a request arrives while others are pending. whileAsked is taken and
    // cleared, so it runs only for the first request. The timer captures this, so the store must
    // outlive every answer still on its way.
    void Later(const Answered &answered, const Answer &answer)
    {
        if (pending > 0)
            ++overlapping;
        ++pending;
        if (const auto act = std::exchange(whileAsked, nullptr))
            act();
        QTimer::singleShot(300, [this, answered, answer] {
            --pending;
            answered(answer);
        });
    }

    std::map<QString, QString> secrets;
    // Requests started but not yet answered.
    int pending = 0;
};

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
}

// The login dialog on a real server, with the desktop's secret store played by a private keyring.
class LoginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateKeyring> keyring;
    // Owns the test database and the config file the dialog reads and writes.
    std::unique_ptr<ProgramWorld> world;
    // Recreated in init, so Texts() and requests hold only the current test's messages.
    std::unique_ptr<ScriptedPrompt> prompt;

private Q_SLOTS:
    // The keyring starts before the world so that the store is there for the program it builds.
    // Administrator comes from the seed with id 1 and path /1/. Ghost is inactive, and Zed is an
    // active child of it with path /1/3/. `rank` is quoted because MySQL reserves the word.
    void initTestCase()
    {
        keyring = std::make_unique<PrivateKeyring>();
        QVERIFY2(keyring->Started(), "the private keyring did not start");
        world = std::make_unique<ProgramWorld>();
        // A deactivated agent and an ordinary one beside the seeded Administrator.
        world->database.Exec("INSERT INTO users (parent_id, active, `rank`, username, password, path) "
                             "VALUES (1, 0, 1, 'Ghost', SHA1('ghost'), '/1/2/'), "
                             "(1, 1, 1, 'Zed', SHA1('zed pass'), '/1/3/')");
    }

    // The remembered password is removed before the dialog is shown, so the show cannot fill it
    // in.
    void init()
    {
        prompt = std::make_unique<ScriptedPrompt>();
        mainConfig->ClearLoginState();
        mainConfig->exitApplication = false;
        world->WriteConfig(Config("", "false", "", "false"));
        SecretStore::Current().Remove(rememberedPasswordKey);
        LoginForm->show();
    }

    // A successful login changes the main window title, which the next test must not see.
    void cleanup()
    {
        LoginForm->hide();
        MainForm->setWindowTitle("Redezirivu Domusterra");
        prompt.reset();
    }

    // Released in reverse order of creation: the world first, then the keyring it ran on.
    void cleanupTestCase()
    {
        world.reset();
        keyring.reset();
    }

    // Rows are object names. An empty caption skips the text check, for inputs whose text is not
    // fixed.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label1") << "Label1" << "QLabel" << "User Name";
        QTest::newRow("Label2") << "Label2" << "QLabel" << "Password";
        QTest::newRow("ComboBox1") << "ComboBox1" << "QComboBox" << "";
        QTest::newRow("Edit1") << "Edit1" << "QLineEdit" << "";
        QTest::newRow("CheckBox1") << "CheckBox1" << "QCheckBox" << "Remember User Name";
        QTest::newRow("CheckBox2") << "CheckBox2" << "QCheckBox" << "Remember Password";
        QTest::newRow("BitBtn1") << "BitBtn1" << "QPushButton" << "Exit";
        QTest::newRow("BitBtn2") << "BitBtn2" << "QPushButton" << "Login";
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QWidget *control = LoginForm->findChild<QWidget *>(name);
        QVERIFY(control);
        // The expected class is compared by name through the meta-object, so a subclass also
        // passes.
        QVERIFY(control->inherits(kind.toLatin1()));
        if (!caption.isEmpty())
            QCOMPARE(control->property("text").toString(), caption);
        QCOMPARE(LoginForm->windowTitle(), QString("Login"));
        QVERIFY(LoginForm->ComboBox1->isEditable());
        QCOMPARE(LoginForm->Edit1->echoMode(), QLineEdit::Password);
    }

    // A successful login shows no message, hides the dialog and leaves its name list empty.
    void theAdministratorLogsIn()
    {
        StartupSteps::LogInAsAdministrator();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(mainConfig->currentUserId, 1);
        QCOMPARE(mainConfig->currentParentId, 0);
        QCOMPARE(mainConfig->currentUserPath, QString("/1/"));
        QCOMPARE(mainConfig->currentUserRank, 0);
        QCOMPARE(mainConfig->currentUserName, QString("Administrator"));
        QCOMPARE(MainForm->windowTitle(), QString("Manage Domusterra >>> Loged in as Administrator"));
        QVERIFY(!LoginForm->isVisible());
        QCOMPARE(LoginForm->ComboBox1->count(), 0);
        QVERIFY(LoginForm->ComboBox1->currentText().isEmpty());
    }

    void anOrdinaryAgentLogsIn()
    {
        // Rank and parent come from the row inserted in initTestCase.
        StartupSteps::TypeCredentials("Zed", "zed pass");
        LoginForm->BitBtn2->click();
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QCOMPARE(mainConfig->currentUserRank, 1);
        QCOMPARE(mainConfig->currentParentId, 1);
        QCOMPARE(mainConfig->currentUserPath, QString("/1/3/"));
    }

    void blanksAroundNameAndPasswordAreRemoved()
    {
        // Blanks and tabs are removed before the check and before saving. The file holds the
        // trimmed name, with its flag true.
        StartupSteps::TypeCredentials(" Zed\t", "  zed pass ", true);
        LoginForm->BitBtn2->click();
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QVERIFY(world->ReadConfig().contains("<Username attr1=\"Zed\" attr2=\"true\"/>"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "Administrator" << "not the password" << refused;
        QTest::newRow("deactivated agent, right password") << "Ghost" << "ghost" << refused;
        QTest::newRow("unknown name") << "Nobody" << "" << refused;
        QTest::newRow("password of another agent") << "Zed" << "ghost" << refused;
        QTest::newRow("empty name") << "" << "zed pass" << "Please insert the Username.";
        QTest::newRow("blank name") << "   " << "zed pass" << "Please insert the Username.";
        QTest::newRow("name outside latin1") << QString::fromUtf8("Zed \u0416") << "zed pass" << outsideLatin1;
        QTest::newRow("password outside latin1") << "Zed" << QString::fromUtf8("zed pass \u20ac\u03b1") << outsideLatin1;
    }

    // Exactly one message appears and nobody is logged in. The inputs keep exactly what was typed,
    // untrimmed, so "   " stays three blanks.
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        StartupSteps::TypeCredentials(name, password);
        LoginForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(mainConfig->currentUserId, 0);
        // The dialog stays, with what was typed.
        QVERIFY(LoginForm->isVisible());
        QCOMPARE(LoginForm->ComboBox1->currentText(), name);
        QCOMPARE(LoginForm->Edit1->text(), password);
    }

    // With an empty name the file stays byte for byte the same, even with both remember boxes
    // checked.
    void anEmptyNameSavesNothing()
    {
        const QByteArray before = world->ReadConfig();
        StartupSteps::TypeCredentials("", "", true, true);
        LoginForm->BitBtn2->click();
        QCOMPARE(world->ReadConfig(), before);
    }

    // Deactivated agents are left out. The current text stays empty because the file from init
    // holds no name.
    void theListHoldsTheActiveAgentsInOrder()
    {
        QCOMPARE(Items(LoginForm->ComboBox1), QStringList({"Administrator", "Zed"}));
        QVERIFY(LoginForm->ComboBox1->currentText().isEmpty());
    }

    // A remembered name that is not in the database is shown as the edit text but not added to the
    // list.
    void theRememberedNameStaysTheTextBesideTheList()
    {
        LoginForm->hide();
        world->WriteConfig(Config("Somebody Gone", "true", "", "false"));
        LoginForm->show();
        QCOMPARE(LoginForm->ComboBox1->currentText(), QString("Somebody Gone"));
        QVERIFY(LoginForm->CheckBox1->isChecked());
        QCOMPARE(Items(LoginForm->ComboBox1), QStringList({"Administrator", "Zed"}));
    }

    // Even a refused login saves the trimmed name, with both flags. The password value in the file
    // stays empty.
    void choicesAreSavedEvenWhenRefused()
    {
        StartupSteps::TypeCredentials("Zed ", "wrong", true, true);
        LoginForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{refused});
        const QByteArray file = world->ReadConfig();
        QVERIFY(file.contains("<Username attr1=\"Zed\" attr2=\"true\"/>"));
        QVERIFY(file.contains("<Password attr1=\"\" attr2=\"true\"/>"));
        // A refused password is never remembered.
        QCOMPARE(Remembered(), std::nullopt);
    }

    // A good remembered password goes into the secret store. The file keeps only its flag, with no
    // plain or base64 form of it.
    void aRememberedPasswordGoesToTheSecretStoreOnly()
    {
        StartupSteps::TypeCredentials("Zed", "zed pass", true, true);
        LoginForm->BitBtn2->click();
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QCOMPARE(Remembered(), std::optional<QString>("zed pass"));
        const QByteArray file = world->ReadConfig();
        QVERIFY(file.contains("<Password attr1=\"\" attr2=\"true\"/>"));
        QVERIFY(!file.contains("zed pass"));
        QVERIFY(!file.contains(QByteArray("zed pass").toBase64()));

        // The next showing offers both again.
        mainConfig->ClearLoginState();
        LoginForm->show();
        QCOMPARE(LoginForm->ComboBox1->currentText(), QString("Zed"));
        QCOMPARE(LoginForm->Edit1->text(), QString("zed pass"));
        QVERIFY(LoginForm->CheckBox1->isChecked() && LoginForm->CheckBox2->isChecked());
    }

    // The user clicks Login again while the store is still being asked.
    void aClickDuringTheStoresAnswerStartsNoSecondLogin_data()
    {
        QTest::addColumn<bool>("rememberPassword");
        QTest::newRow("password written after the login") << true;
        QTest::newRow("password forgotten before the check") << false;
    }

    // Replace swaps in the slow store and returns the one it replaced, which is put back at the
    // end. whileAsked queues a second click while the first store request is waiting. No request
    // may overlap another, and no message may appear. The rows cover a password written after the
    // login and one removed before the check.
    void aClickDuringTheStoresAnswerStartsNoSecondLogin()
    {
        QFETCH(bool, rememberPassword);
        SlowStore slow;
        SecretStore *const desktop = SecretStore::Replace(&slow);
        StartupSteps::TypeCredentials("Zed", "zed pass", true, rememberPassword);
        slow.whileAsked = [] { QueueClick(LoginForm->BitBtn2); };
        LoginForm->BitBtn2->click();
        // The click held back during the wait reaches the window only now, after the login.
        QCoreApplication::processEvents();
        // Put back only after the queued click was handled, so that click still meets the slow
        // store.
        SecretStore::Replace(desktop);

        QCOMPARE(slow.overlapping, 0);
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QVERIFY(!LoginForm->isVisible());
        QCOMPARE(prompt->Texts(), QStringList());
    }

    // A refused login leaves the stored password as it was.
    void aRefusedLoginKeepsTheRememberedPassword()
    {
        QVERIFY(SecretStore::Current().Write(rememberedPasswordKey, "zed pass"));
        StartupSteps::TypeCredentials("Zed", "wrong", true, true);
        LoginForm->BitBtn2->click();
        QCOMPARE(Remembered(), std::optional<QString>("zed pass"));
    }

    // With both boxes unchecked, the stored password is removed and the file keeps neither name
    // nor password.
    void notRememberingForgetsTheStoredPassword()
    {
        QVERIFY(SecretStore::Current().Write(rememberedPasswordKey, "zed pass"));
        StartupSteps::TypeCredentials("Zed", "zed pass", false, false);
        LoginForm->BitBtn2->click();
        QCOMPARE(Remembered(), std::nullopt);
        QVERIFY(world->ReadConfig().contains("<Password attr1=\"\" attr2=\"false\"/>"));
        QVERIFY(world->ReadConfig().contains("<Username attr1=\"\" attr2=\"false\"/>"));
    }

    // An encoded password left in attr1 is not shown, though its flag still checks the box. After
    // a login the encoded text is gone from the file.
    void aPasswordLeftInTheFileIsNeitherShownNorKept()
    {
        LoginForm->hide();
        world->WriteConfig(Config("Zed", "true", QByteArray("zed pass").toBase64(), "true"));
        LoginForm->show();
        QVERIFY(LoginForm->Edit1->text().isEmpty());
        QVERIFY(LoginForm->CheckBox2->isChecked());
        LoginForm->Edit1->setText("zed pass");
        LoginForm->BitBtn2->click();
        QVERIFY(!world->ReadConfig().contains(QByteArray("zed pass").toBase64()));
    }

    // Only the exact lowercase "true" restores; other cases and spellings count as false.
    void flagsRestore_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("restored");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Restoring covers both boxes, the name from the file and the password from the store.
    void flagsRestore()
    {
        QFETCH(QString, flag);
        QFETCH(bool, restored);
        QVERIFY(SecretStore::Current().Write(rememberedPasswordKey, "zed pass"));
        LoginForm->hide();
        world->WriteConfig(Config("Zed", flag, "", flag));
        LoginForm->show();
        QCOMPARE(LoginForm->CheckBox1->isChecked(), restored);
        QCOMPARE(LoginForm->CheckBox2->isChecked(), restored);
        QCOMPARE(LoginForm->ComboBox1->currentText(), restored ? QString("Zed") : QString());
        QCOMPARE(LoginForm->Edit1->text(), restored ? QString("zed pass") : QString());
    }

    // The empty password is refused, yet the remember flag is kept, so the next show has an empty
    // password with the box checked.
    void aRememberedEmptyPasswordShowsEmptyAndChecked()
    {
        StartupSteps::TypeCredentials("Zed", "", false, true);
        LoginForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{refused});
        LoginForm->hide();
        LoginForm->show();
        QVERIFY(LoginForm->Edit1->text().isEmpty());
        QVERIFY(LoginForm->CheckBox2->isChecked());
    }

    // Malformed XML restores nothing and logs an EDOMParseError. A file without a Password element
    // keeps the name read before the failure and logs "Exception 1".
    void aBrokenFileRestoresWhatCameBefore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("not well-formed") << QByteArray("<root><Username attr1=\"Zed\" attr2=\"true\"/>") << QString()
                                         << "TLoginForm::FillLoginForm :: EDOMParseError -> ";
        QTest::newRow("no Password element")
            << QByteArray("<root><Username attr1=\"Zed\" attr2=\"true\"/><ServerHost attr1=\"\" attr2=\"\"/></root>")
            << "Zed" << "TLoginForm::FillLoginForm :: Exception 1 -> ";
    }

    // Exactly one log line, and the password box stays unchecked.
    void aBrokenFileRestoresWhatCameBefore()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, logLine);
        LoginForm->hide();
        world->WriteConfig(file);
        LogCapture log;
        LoginForm->show();
        QCOMPARE(LoginForm->ComboBox1->currentText(), name);
        QVERIFY(!LoginForm->CheckBox2->isChecked());
        // The list is filled all the same.
        QCOMPARE(Items(LoginForm->ComboBox1), QStringList({"Administrator", "Zed"}));
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY(log.Lines().first().startsWith(logLine));
    }

    // The config cannot be parsed, so saving fails with a message and a log line, but the agent is
    // still logged in.
    void anUnsavableFileStillLetsTheAgentIn()
    {
        world->WriteConfig("not xml at all");
        StartupSteps::TypeCredentials("Zed", "zed pass", true, true);
        LogCapture log;
        LoginForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{"Unable to save the configuration file."});
        QVERIFY(log.Lines().first().startsWith("TLoginForm::LogIn :: EDOMParseError -> "));
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
    }

    void enterInAnInputLogsIn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("user name") << "ComboBox1";
        QTest::newRow("password") << "Edit1";
        QTest::newRow("remember name") << "CheckBox1";
        QTest::newRow("remember password") << "CheckBox2";
    }

    // Return in any of the four inputs logs in. A count of 0 shows that Enter did not also put the
    // typed name into the editable combo, which a QComboBox does by default.
    void enterInAnInputLogsIn()
    {
        QFETCH(QString, control);
        StartupSteps::TypeCredentials("Zed", "zed pass");
        auto *input = LoginForm->findChild<QWidget *>(control);
        QVERIFY(input);
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QVERIFY(!LoginForm->isVisible());
        // Enter does not add the typed name to the list.
        QCOMPARE(LoginForm->ComboBox1->count(), 0);
    }

    void exitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Exit") << false;
        QTest::newRow("Escape") << true;
    }

    // The dialog must be the active window so that Escape is taken as the dialog's key. Both ways
    // set exitApplication and hide the dialog and the main window, with no message and no login.
    void exitEndsTheProgram()
    {
        QFETCH(bool, escape);
        MainForm->show();
        // The dialog is the active window, as when it is shown modally over the main window.
        LoginForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(LoginForm));
        StartupSteps::TypeCredentials("Zed", "zed pass");
        if (escape)
            QTest::keyClick(LoginForm->Edit1, Qt::Key_Escape);
        else
            LoginForm->BitBtn1->click();
        QVERIFY(mainConfig->exitApplication);
        QVERIFY(!LoginForm->isVisible());
        // Closed without the close question.
        QVERIFY(!MainForm->isVisible());
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(mainConfig->currentUserId, 0);
    }

    void withoutAConnectionNobodyGetsIn_data()
    {
        QTest::addColumn<bool>("everConnected");
        QTest::newRow("closed") << true;
        // As after a failed connection at start: no statement objects exist at all.
        QTest::newRow("never made") << false;
    }

    // The global db is either closed or swapped for a QZDatabase that was never connected. The
    // scope guard puts the original back and reconnects it, even when a check fails. The list
    // stays empty, the failed login logs "Exception 2", and the dialog hides with nobody logged
    // in.
    void withoutAConnectionNobodyGetsIn()
    {
        QFETCH(bool, everConnected);
        LoginForm->hide();
        db->MySqlCloseConnection();
        QZDatabase neverConnected;
        QZDatabase *const kept = everConnected ? db : std::exchange(db, &neverConnected);
        const auto restore = qScopeGuard([this, kept] {
            db = kept;
            QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
        });
        LogCapture log;
        LoginForm->show();
        QCOMPARE(LoginForm->ComboBox1->count(), 0);
        StartupSteps::LogInAsAdministrator();
        QVERIFY(log.Lines().join('\n').contains("TLoginForm::LogIn :: Exception 2 -> "));
        QCOMPARE(mainConfig->currentUserId, 0);
        QVERIFY(!LoginForm->isVisible());
    }

    // A login that failed on the way leaves no operable window: the dialog comes again until
    // somebody is logged in or the program ends.
    void theDialogComesBackUntilSomebodyIsLoggedIn()
    {
        // With the connection closed, the first scripted login fails. The dialog must come a
        // second time, where reconnecting lets the Administrator in, without ending the program.
        LoginForm->hide();
        db->MySqlCloseConnection();
        DialogScript script(LoginForm, [] { LoginForm->BitBtn1->click(); });
        script.Then([] {
            StartupSteps::LogInAsAdministrator();
        });
        script.Then([this] {
            QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
            StartupSteps::LogInAsAdministrator();
        });
        LoginForm->QZShowModal();
        // Shown exactly twice: once for the failed login and once for the one that succeeds.
        QCOMPARE(script.Shows(), 2);
        QCOMPARE(mainConfig->currentUserId, 1);
        QVERIFY(!mainConfig->exitApplication);
    }

    void nothingIsShownWhenSomebodyIsLoggedIn()
    {
        LoginForm->hide();
        // A user id already set means QZShowModal must not show the dialog, so the Exit action
        // never runs.
        mainConfig->currentUserId = 1;
        DialogScript script(LoginForm, [] { LoginForm->BitBtn1->click(); });
        LoginForm->QZShowModal();
        QCOMPARE(script.Shows(), 0);
    }
};

// Builds the application object and runs the private slots in declaration order.
QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
