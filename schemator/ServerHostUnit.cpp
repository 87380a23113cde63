/*
 * The dialog that asks for the server's address, its four parts in four edits. Each show reads the
 * ServerHost entry of the configuration file into the edits. Save, or Return in any edit, runs
 * SaveConfig: it checks the parts, writes the dotted address back into the file, stores it on the
 * main window, and closes the dialog once the main window connects. Any other way of leaving quits
 * the application unless the main window reports a build in progress.
 */
#include "schemator/ServerHostUnit.h"

#include "foundation/EQZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "platform/text/IPv4.h"
#include "platform/xml/ConfigDocument.h"
#include "schemator/MainUnit.h"
#include "schemator/QZStringUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace Schemator
{
TServerHostForm::TServerHostForm(TMainForm &form)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      configFile(Settings::ProgramFolder() + "Domusterra.config.XML"), mainForm(form)
{
    BuildServerHostControls(*this);
    setModal(true);
    // From the last address edit, Tab goes to the save button and then to the exit button.
    setTabOrder(Edit4, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    WindowFit::FixSize(*this, {274, 97});
    // Centred on the available area of the primary screen; with no primary screen the window keeps
    // the position the platform gives it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(BitBtn2, &QPushButton::clicked, this, &TServerHostForm::SaveConfig);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    for (QLineEdit *edit : AddressEdits())
        connect(edit, &QLineEdit::returnPressed, this, &TServerHostForm::SaveConfig);
    // Until the main window emits ServerHostRequested, the dialog stays hidden.
    connect(&mainForm, &TMainForm::ServerHostRequested, this, &TServerHostForm::show);
}

void TServerHostForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reloaded on every show, so a dialog reopened after a failed connection shows what the file
    // holds at that moment.
    ShowIP();
    Edit1->setFocus();
}

// Exit, Escape and the window manager's close all end the tool; only the close after a
// successful save, with the build running, leaves it going.
void TServerHostForm::closeEvent(QCloseEvent *event)
{
    if (!mainForm.Building())
        QCoreApplication::quit();
    QDialog::closeEvent(event);
}

// Escape goes through close(), so closeEvent decides here too whether the tool quits.
void TServerHostForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QDialog::keyPressEvent(event);
}

QString TServerHostForm::GetConfigValue(const QString &name)
{
    // The template is written before every read; any platform Exception while loading or reading
    // gives an empty result, which ShowIP treats as nothing to show.
    CreateDefaultConfigFile();
    try {
        return ConfigDocument::Load(configFile).LastChildFirstAttribute(name);
    } catch (const Exception &) {
        return QString();
    }
}

void TServerHostForm::ShowIP()
{
    const QString value = GetConfigValue("ServerHost");
    // An empty entry leaves the edits with whatever they already hold.
    if (value.isEmpty())
        return;
    QStringList parts;
    try {
        parts = QZString::ExplodeA(value, ".", false);
    } catch (const EQZString &) {
        // Nothing but dots: the edits keep their texts.
        return;
    }
    // Parts after the fourth are left out; missing ones stay empty.
    const QList<QLineEdit *> edits = AddressEdits();
    // QStringList::value gives an empty string past the end, so a fourth edit with no matching
    // part is set to empty text rather than keeping its old text.
    for (qsizetype i = 0; i < edits.size(); ++i)
        edits[i]->setText(parts.value(i));
}

void TServerHostForm::CreateDefaultConfigFile()
{
    try {
        ConfigDocument::WriteTemplate(configFile);
    } catch (const Exception &) {
        // The load that follows fails and is reported as such.
    }
}

QString TServerHostForm::CheckedAddress()
{
    QStringList parts;
    // The first empty edit stops the check with one message; later edits are not looked at.
    for (const QLineEdit *edit : AddressEdits()) {
        parts << edit->text().trimmed();
        if (parts.last().isEmpty()) {
            Prompt::ShowMessage("Please insert a valid IP address.");
            return QString();
        }
    }
    for (QString &part : parts) {
        // A negative result from IPv4Part means the part is refused; otherwise the number it
        // returns replaces the typed text.
        const int value = IPv4Part(part);
        if (value < 0) {
            Prompt::ShowMessage("Please correct the IP address, only numbers are allowed.");
            return QString();
        }
        // Written plain: the system's resolver reads a leading zero as octal ("010" is 8).
        part = QString::number(value);
    }
    return parts.join('.');
}

bool TServerHostForm::SaveAddress(const QString &address)
{
    // The template is written first so that Load has a file to open, just as in GetConfigValue.
    CreateDefaultConfigFile();
    try {
        ConfigDocument document = ConfigDocument::Load(configFile);
        // Writes attr1 of the last ServerHost child, the same element GetConfigValue reads back.
        document.SetLastChildAttribute("ServerHost", "attr1", address);
        document.Save(configFile);
        return true;
    } catch (const Exception &error) {
        // Returning false keeps the dialog open, so the user can press Save again.
        Prompt::ShowMessage(error.Message + "\n\nUnable to save the information.\nPlease try again.");
        return false;
    }
}

void TServerHostForm::SaveConfig()
{
    const QString address = CheckedAddress();
    // Nothing reaches the main window unless the check and the save both succeed.
    if (address.isEmpty() || !SaveAddress(address))
        return;
    // Stored even when the connection below fails; the dialog then stays open with the saved
    // address.
    mainForm.serverHost = address;
    if (mainForm.ConnectToServer(address))
        close();
}
}
