/*
 * Logs user Zed in through LoginForm while a NoSessionBus is held, then reads the config file
 * back. initTestCase builds the ProgramWorld and inserts the user row that the login checks
 * against. The test checks CheckBox1 and CheckBox2 and presses BitBtn2. It expects the login to
 * succeed with no prompt and the name to be saved, with no password in plain or Base64 form, and a
 * second showing that fills in only the name.
 */
#include "foundation/LoginUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// A desktop without a secret store: a password cannot be remembered, and the file says so.
class LoginWithoutKeyringTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NoSessionBus> noBus;
    std::unique_ptr<ProgramWorld> world;

private Q_SLOTS:
    void initTestCase()
    {
        noBus = std::make_unique<NoSessionBus>();
        world = std::make_unique<ProgramWorld>();
        // The stored password is the SHA1 of 'zed pass', the same text the test types into Edit1,
        // so the login can match it.
        world->database.Exec("INSERT INTO users (parent_id, active, `rank`, username, password, path) "
                             "VALUES (1, 1, 1, 'Zed', SHA1('zed pass'), '/1/2/')");
    }

    void cleanupTestCase() { world.reset(); }

    void thePasswordIsNotRemembered()
    {
        ScriptedPrompt prompt;
        LoginForm->show();
        LoginForm->ComboBox1->setEditText("Zed");
        LoginForm->Edit1->setText("zed pass");
        LoginForm->CheckBox1->setChecked(true);
        LoginForm->CheckBox2->setChecked(true);
        LoginForm->BitBtn2->click();
        QCOMPARE(mainConfig->currentUserName, QString("Zed"));
        QVERIFY(prompt.requests.isEmpty());

        const QByteArray file = world->ReadConfig();
        QVERIFY(file.contains("<Username attr1=\"Zed\" attr2=\"true\"/>"));
        QVERIFY(file.contains("<Password attr1=\"\" attr2=\"false\"/>"));
        QVERIFY(!file.contains("zed pass"));
        QVERIFY(!file.contains(QByteArray("zed pass").toBase64()));

        // The next showing offers the name, not the password.
        LoginForm->show();
        QCOMPARE(LoginForm->ComboBox1->currentText(), QString("Zed"));
        // An empty Edit1 and an unchecked CheckBox2 on the second showing agree with the
        // attr2="false" written for Password.
        QVERIFY(LoginForm->Edit1->text().isEmpty());
        QVERIFY(!LoginForm->CheckBox2->isChecked());
    }
};

QTEST_MAIN(LoginWithoutKeyringTest)
#include "LoginWithoutKeyringTest.moc"
