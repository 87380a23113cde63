/*
 * Runs the login dialog. Each showing resets the inputs, restores the remembered name and password
 * from the configuration file and the secret store, and lists the active users' names. LogIn saves
 * the remember choices, checks the name and the password's sha1 against active users, fills
 * mainConfig with the user's id, parent, path, rank and name, and starts the main form.
 * QZShowModal keeps reopening the dialog while nobody is logged in and the program is not ending.
 * Exit and Escape end the program instead.
 */
#include "foundation/LoginUnit.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/keychain/SecretStore.h"
#include "platform/prompt/Prompt.h"
#include "platform/xml/ConfigDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TLoginForm *LoginForm = nullptr;

namespace
{
const QString fillScope = "TLoginForm::FillLoginForm";
const QString logInScope = "TLoginForm::LogIn";
const QString savingFailed = "Unable to save the configuration file.";
const QString outsideLatin1 = "The user name and the password can hold only Western European (latin1) characters."
                              "\nPlease try again.";

// Refused keeps the dialog open for another try. LoggedIn and Failed both close it, and after a
// failure QZShowModal shows it again.
enum class Outcome { LoggedIn, Refused, Failed };

QString Flag(bool on)
{
    // The configuration file stores flags as the words true and false, and FillLoginForm compares
    // against the word "true".
    return on ? "true" : "false";
}

bool Connected()
{
    // Each link of the chain is tested for null before the connection is asked whether it is
    // connected.
    return db && db->connection && db->connection->Connected();
}

// Sets the statement and the two credentials on the main query. Active agents only: a
// deactivated agent must not get in.
void PrepareCredentialQuery(const QString &columns, const QString &userName, const QString &password)
{
    db->query->SQL->Clear();
    // The name and the password travel as bound parameters and are never spliced into the SQL
    // text. The database computes the sha1 hash that is compared with the stored one. The caller
    // opens and closes the query.
    db->query->SQL->Add("SELECT " + columns + " FROM users "
                        + "WHERE username=:p_username AND password=sha1(:p_password) AND active=1");
    db->query->Parameters->ParamByName("p_username")->Value = userName;
    db->query->Parameters->ParamByName("p_password")->Value = password;
}
}

TLoginForm::TLoginForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("LoginForm");
    setWindowTitle("Login");
    // No system menu and no close box: the ways out are Login, Exit and Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    Label1 = new QLabel("User Name", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Password", this);
    Label2->setObjectName("Label2");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The box is editable, so a name that is not in the list can still be typed.
    ComboBox1->setEditable(true);
    // Enter logs in; it must not add the typed name to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    CheckBox1 = new QCheckBox("Remember User Name", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox("Remember Password", this);
    CheckBox2->setObjectName("CheckBox2");
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Exit", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Login", this);
    BitBtn2->setObjectName("BitBtn2");
    // Enter belongs to the input controls, not to a default button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(ComboBox1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit1, 1, 1);
    layout->addWidget(CheckBox1, 2, 0);
    layout->addWidget(CheckBox2, 2, 1);
    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    layout->addLayout(buttons, 3, 0, 1, 2);
    WindowFit::FixSize(*this, {310, 122});

    // The filter sends Enter in any of these four controls to LogIn.
    for (QWidget *input : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit1),
                           static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2)})
        input->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TLoginForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TLoginForm::BitBtn2Click);
}

void TLoginForm::QZShowModal()
{
    QZGuard::RunVoid("TLoginForm::QZShowModal", [this] {
        // Each exec returns when done runs. The loop stops once a login sets a non-zero
        // currentUserId, or once exitApplication or Terminating reports that the program is
        // ending.
        while (mainConfig->currentUserId == 0 && !mainConfig->exitApplication && !QZStartup::Terminating())
            exec();
    });
}

void TLoginForm::FillLoginForm()
{
    QZGuard::RunVoid(fillScope, [this] {
        // Every input is reset first, so an unreadable file or list leaves blanks rather than the
        // previous session's values.
        ComboBox1->clear();
        ComboBox1->clearEditText();
        Edit1->clear();
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);

        const QString path = mainConfig->configFilePath;
        if (QFileInfo::exists(path)) {
            try {
                const ConfigDocument document = ConfigDocument::Load(path);
                const QString rememberedName = document.ElementAttribute("Username", "attr1");
                // attr1 of Username holds the name and attr2 its flag. The name is restored only
                // when the flag is "true".
                if (document.ElementAttribute("Username", "attr2") == "true") {
                    ComboBox1->setEditText(rememberedName);
                    CheckBox1->setChecked(true);
                }
                // The file holds only the flag; the password is in the secret store, if anywhere.
                if (document.ElementAttribute("Password", "attr2") == "true") {
                    // If the store has no password, the field stays empty but the box is still
                    // checked.
                    Edit1->setText(SecretStore::Current().Read(rememberedPasswordKey).value_or(QString()));
                    CheckBox2->setChecked(true);
                }
            } catch (const EDOMParseError &error) {
                // A damaged file is only logged. Filling goes on to the name list with the fields
                // that were already set.
                QZGuard::Log(fillScope, error, " :: EDOMParseError");
            } catch (const std::exception &error) {
                QZGuard::Log(fillScope, error, " :: Exception 1");
            }
        }

        // A connection that failed at start was told then, and has nothing to read.
        if (!Connected())
            return;
        // Told when they cannot be read; the name can still be typed.
        const std::optional<QStringList> names = QZActionFailure::Needed(fillScope, "The user names", [] {
            // Only active users are listed, in ascending name order.
            QStringList read;
            db->query->SQL->Clear();
            db->query->SQL->Add("SELECT username FROM users WHERE active=1 ORDER BY username ASC");
            db->query->Open();
            db->DSFirst();
            while (!db->DSEOF()) {
                read << db->DSGetString("username");
                db->DSNext();
            }
            db->query->Close();
            return read;
        });
        if (!names)
            return;
        // The remembered name stays the text while the list is filled.
        const QString typed = ComboBox1->currentText();
        // Adding items to an empty combo box can make the first name current and replace the text.
        // Setting index -1 and then the saved text brings the remembered name back.
        ComboBox1->addItems(*names);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(typed);
    });
}

void TLoginForm::LogIn()
{
    // A click held back while a login waited (for the secret store) arrives after the dialog
    // closed: a closed dialog starts no second login.
    if (!isVisible())
        return;
    QZGuard::RunVoid(logInScope, [this] {
        const QString userName = QZString::Trim(ComboBox1->currentText());
        if (userName.isEmpty()) {
            Prompt::ShowMessage("Please insert the Username.");
            return;
        }
        // The password is trimmed as well, so leading and trailing spaces are never sent.
        const QString password = QZString::Trim(Edit1->text());
        // The choices are saved before the check, so they persist even when the login fails. The
        // password itself is stored only after a success.
        SaveChoices(userName, CheckBox1->isChecked(), CheckBox2->isChecked());

        // Failed is the fallback passed to the guard. A throw inside the block, such as the
        // closed-connection error, produces neither LoggedIn nor Refused.
        const Outcome outcome = QZGuard::Run(logInScope, Outcome::Failed, [&] {
            // The users table is latin1: such a name or password could never match, and the
            // data layer would refuse to send it.
            if (!FitsLatin1(userName) || !FitsLatin1(password)) {
                Prompt::ShowMessage(outsideLatin1);
                return Outcome::Refused;
            }
            // A connection that failed at start has no statements to run.
            if (!Connected())
                throw EOleException("Operation is not allowed when the object is closed.");
            // The count query runs first, so the row query below is opened only when a matching
            // active user exists.
            if (!CheckCredentials(userName, password)) {
                Prompt::ShowMessage("The user name or the password is incorect.\nPlease try again.");
                return Outcome::Refused;
            }
            PrepareCredentialQuery("id, parent_id, path, rank, username", userName, password);
            db->query->Open();
            // A non-zero id here is what ends QZShowModal's loop.
            mainConfig->currentUserId = db->DSGetInteger("id");
            mainConfig->currentParentId = db->DSGetInteger("parent_id");
            mainConfig->currentUserPath = db->DSGetString("path");
            mainConfig->currentUserRank = db->DSGetInteger("rank");
            mainConfig->currentUserName = db->DSGetWideString("username");
            db->query->Close();
            // The main form is set up only after every current-user field has been filled.
            mainFormCtl->InitMainForm();
            return Outcome::LoggedIn;
        }, " :: Exception 2");

        if (outcome == Outcome::Refused)
            return;
        // The password is written to the secret store only after a successful login with its box
        // checked.
        if (outcome == Outcome::LoggedIn && CheckBox2->isChecked())
            RememberPassword(userName, password);
        // A failed check closes too: QZShowModal shows the dialog again while nobody is logged in.
        done(outcome == Outcome::LoggedIn ? Accepted : Rejected);
    });
}

bool TLoginForm::CheckCredentials(const QString &userName, const QString &password)
{
    PrepareCredentialQuery("COUNT(*) AS num", userName, password);
    db->query->Open();
    const int num = db->DSGetInteger("num");
    db->query->Close();
    // More than one matching row still counts as a match.
    return num > 0;
}

void TLoginForm::SaveChoices(const QString &userName, bool rememberName, bool rememberPassword)
{
    try {
        const QString path = mainConfig->configFilePath;
        ConfigDocument document = ConfigDocument::Load(path);
        document.SetElementAttribute("Username", "attr1", rememberName ? userName : QString());
        document.SetElementAttribute("Username", "attr2", Flag(rememberName));
        // The password attribute is always emptied, so the file never holds the password text.
        // Only its flag is kept.
        document.SetElementAttribute("Password", "attr1", QString());
        document.SetElementAttribute("Password", "attr2", Flag(rememberPassword));
        document.Save(path);
    } catch (const EDOMParseError &error) {
        QZGuard::Log(logInScope, error, " :: EDOMParseError");
        // A failed save is reported to the user, but the login goes on.
        Prompt::ShowMessage(savingFailed);
    } catch (const std::exception &error) {
        QZGuard::Log(logInScope, error, " :: Exception 1");
        Prompt::ShowMessage(savingFailed);
    }
    // This runs after the try block, so an unchecked box clears the stored password even when the
    // file could not be saved.
    if (!rememberPassword)
        SecretStore::Current().Remove(rememberedPasswordKey);
}

void TLoginForm::RememberPassword(const QString &userName, const QString &password)
{
    // If the store refuses the write, the file is saved again with the password flag false. The
    // next showing then does not check the box with nothing stored behind it.
    if (!SecretStore::Current().Write(rememberedPasswordKey, password))
        SaveChoices(userName, CheckBox1->isChecked(), false);
}

void TLoginForm::done(int result)
{
    // Only the name list and its text are cleared here. The password and the boxes are reset by
    // FillLoginForm at the next showing.
    FormClose();
    QDialog::done(result);
}

void TLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing refills the form, spontaneous ones included.
    FormShow();
}

void TLoginForm::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the program rather than rejecting. A plain reject would only let QZShowModal
    // reopen the dialog.
    if (event->key() == Qt::Key_Escape) {
        QZGuard::RunVoid("TLoginForm::FormKeyDown", [this] { ExitApplication(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter are caught. They are consumed, so the
        // focused control never acts on them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LogIn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLoginForm::FormShow()
{
    QZGuard::RunVoid("TLoginForm::FormShow", [this] { FillLoginForm(); });
}

void TLoginForm::FormClose()
{
    QZGuard::RunVoid("TLoginForm::FormClose", [this] {
        ComboBox1->clear();
        ComboBox1->clearEditText();
    });
}

void TLoginForm::ExitApplication()
{
    // done makes exec return, and QZShowModal's checks then decide whether the dialog opens again.
    QZStartup::EndProgram();
    done(Rejected);
}

void TLoginForm::BitBtn1Click()
{
    QZGuard::RunVoid("TLoginForm::BitBtn1Click", [this] { ExitApplication(); });
}

void TLoginForm::BitBtn2Click()
{
    LogIn();
}
