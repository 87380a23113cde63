#pragma once

#include "platform/forms/ServerHostLayout.h"

#include <QDialog>

// The server-address dialog: the IPv4 address of the database server, saved into the
// configuration file, then the configuration reloaded and the database object reconnected.
// At start-up it comes before the login when the first connection failed; from the menu, a
// successful change asks for a new login on the new server.
class TServerHostForm : public QDialog, public ServerHostControls
{
    Q_OBJECT

public:
    explicit TServerHostForm(QWidget *parent = nullptr);

    // The menu use: switches to it for good and shows the dialog modally.
    void QZShowModal();
    void ShowIP();
    // Checks, saves, reloads, reconnects. A failure to save other than a parse error is
    // raised to the calling handler, which logs it; the dialog then stays open.
    void SaveConfig();
    // Ends the program when it cannot go on without this dialog.
    void ExitApp();

    // Every way out without a save (Exit, Escape, the window manager's close) leaves as
    // Exit does: ExitApp, then the dialog closes.
    void reject() override;

    bool startUpMode = true;
    bool menuMode = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Steps after the address is in the file; true when the dialog is to close.
    bool Reconnect();

    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

    // Set by a save that reconnected; the menu use then asks for a new login.
    bool reconnected = false;
};

extern TServerHostForm *ServerHostForm;
