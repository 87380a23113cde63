/*
 * A dialog in which the user types the database server's IPv4 address into four edits, saves it
 * into the configuration file and reconnects. Enter in any edit, or the Save button, runs
 * SaveConfig: it checks each part, writes the dotted address into the configuration XML, and
 * through Reconnect reloads the configuration, connects and selects the database; only a full
 * success closes the dialog as accepted. The flags startUpMode, menuMode and reconnected decide
 * what closing means. ExitApp ends the program at startup, or when the dialog was opened from the
 * menu with no live connection, and a reconnect from the menu clears the login and shows the login
 * window again.
 */
#include "foundation/ServerHostUnit.h"

#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/IPv4.h"
#include "platform/xml/ConfigDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TServerHostForm *ServerHostForm = nullptr;

namespace
{
const QString saveScope = "TServerHostForm::SaveConfig";
}

TServerHostForm::TServerHostForm(QWidget *parent) : QDialog(parent)
{
    BuildServerHostControls(*this);
    // No system menu and no close box: the ways out are Save, Exit and Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    WindowFit::FixSize(*this, {274, 98});

    // Filtered so that Enter in any address edit saves.
    for (QLineEdit *edit : AddressEdits())
        edit->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TServerHostForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TServerHostForm::BitBtn2Click);
    FormCreate();
}

void TServerHostForm::QZShowModal()
{
    QZGuard::RunVoid("TServerHostForm::QZShowModal", [this] {
        // The flags are set afresh at each opening from the menu.
        startUpMode = false;
        menuMode = true;
        reconnected = false;
        // Blocks until done; reconnected is set only by a successful Reconnect during it.
        exec();
        // The old identity is not carried over to another database: the user logs in anew.
        if (!reconnected)
            return;
        mainConfig->ClearLoginState();
        mainFormCtl->EmptyForm();
        MainForm->ApplyLoginState();
        LoginForm->QZShowModal();
    });
}

void TServerHostForm::ShowIP()
{
    QZGuard::RunVoid("TServerHostForm::ShowIP", [this] {
        const QString address = mainConfig->GetUserConfigAttr1("ServerHost");
        // With no saved address the edits keep what they hold.
        if (address.isEmpty())
            return;
        // Only four parts are shown; missing ones leave their edit empty.
        const QStringList parts = QZString::ExplodeA(address, ".", false);
        const QList<QLineEdit *> edits = AddressEdits();
        // Example: "10.0.5" fills the first three edits with 10, 0 and 5 and empties the fourth.
        for (qsizetype i = 0; i < edits.size(); ++i)
            edits[i]->setText(i < parts.size() ? parts[i] : QString());
    });
}

void TServerHostForm::SaveConfig()
{
    const QString path = mainConfig->configFilePath;
    // A missing configuration file is made first, so that Load below has a file to read.
    if (!QFileInfo::exists(path)) {
        mainConfig->CreateConfigFile();
        QCoreApplication::processEvents();
    }

    QStringList parts;
    const bool present = QZGuard::Run(saveScope, false, [&] {
        for (QLineEdit *edit : AddressEdits()) {
            const QString part = QZString::Trim(edit->text());
            // The first empty part ends the check with false.
            if (part.isEmpty())
                return false;
            parts << part;
        }
        return true;
    }, " :: error 1");
    if (!present) {
        Prompt::ShowMessage("Please insert a valid IP address.");
        return;
    }
    for (QString &part : parts) {
        const int value = IPv4Part(part);
        if (value < 0) {
            Prompt::ShowMessage("Please correct the IP address, only numbers are allowed.");
            return;
        }
        // Written plain: the system's resolver reads a leading zero as octal ("010" is 8).
        part = QString::number(value);
    }

    try {
        ConfigDocument document = ConfigDocument::Load(path);
        // The element that the configuration is read from, so that the address saved is the one used.
        document.SetLastChildAttribute("ServerHost", "attr1", parts.join('.'));
        document.Save(path);
    } catch (const EDOMParseError &) {
        // The message says the program ends, so it does.
        Prompt::ShowMessage(QString("Unable to save the configuration file.\n") + "This Application will exit.\n"
                            + "Please restart the application.");
        QZStartup::EndProgram();
        // done is called directly, not reject, so ExitApp does not run a second time.
        done(Rejected);
        return;
    }

    if (QZGuard::Run(saveScope, true, [this] { return Reconnect(); }, " :: error 2"))
        done(Accepted);
}

bool TServerHostForm::Reconnect()
{
    // The configuration is read again first, so the address connected to below is the one just
    // saved.
    if (!mainConfig->InitUserConfigArray()) {
        Prompt::ShowMessage("Initialization failed.\nPleas try again.");
        return false;
    }
    if (!db->MySqlConnect(mainConfig->GetUserConfigAttr1("ServerHost"))) {
        Prompt::ShowMessage(QString("Your MySql server might not be started ") + "or your IP address is not valid.\n\n"
                            + "Please try again.");
        // The failure is recorded in the configuration, and the dialog stays open for another
        // address.
        mainConfig->connectionFailed = true;
        return false;
    }
    if (!db->SelectDatabase(mainConfig->databaseName)) {
        Prompt::ShowMessage(QZStartup::SelectionFailedMessage(mainConfig->databaseName));
        QZStartup::Terminate();
        return false;
    }
    mainConfig->InitOptions();
    // Set only after every step has succeeded; QZShowModal reads it once exec returns.
    reconnected = true;
    return true;
}

void TServerHostForm::ExitApp()
{
    QZGuard::RunVoid("TServerHostForm::ExitApp", [this] {
        // db and its connection are checked for null before Connected is asked.
        const bool connected = db && db->connection && db->connection->Connected();
        // Example: at startup the program always ends; from the menu it ends only when no
        // connection is live, and otherwise the dialog just closes.
        if (startUpMode || (menuMode && !connected))
            QZStartup::EndProgram();
    });
}

void TServerHostForm::reject()
{
    // Exit, Escape and the Exit button's reject all end here.
    ExitApp();
    QDialog::reject();
}

void TServerHostForm::FormCreate()
{
    QZGuard::RunVoid("TServerHostForm::FormCreate", [this] {
        for (QLineEdit *edit : AddressEdits())
            edit->clear();
    });
}

void TServerHostForm::FormShow()
{
    QZGuard::RunVoid("TServerHostForm::FormShow", [this] {
        ShowIP();
        Edit1->setFocus();
    });
}

void TServerHostForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TServerHostForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter save; returning true keeps the edit from
        // seeing the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The log scope is built from the edit's object name, so each edit logs under its own
            // name.
            QZGuard::RunVoid(QString("TServerHostForm::") + watched->objectName() + "KeyDown", [this] { SaveConfig(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TServerHostForm::BitBtn1Click()
{
    reject();
}

void TServerHostForm::BitBtn2Click()
{
    QZGuard::RunVoid("TServerHostForm::BitBtn2Click", [this] { SaveConfig(); });
}
