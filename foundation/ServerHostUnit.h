#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The server-address dialog: the IPv4 address of the database server, saved into the
// configuration file, then the configuration reloaded and the database object reconnected.
// At start-up it comes before the login when the first connection failed; from the menu, a
// successful change asks for a new login on the new server.
class TServerHostForm : public QDialog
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

    bool startUpMode = true;
    bool menuMode = false;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label6;
    QLineEdit *Edit1;
    QLabel *Label3;
    QLineEdit *Edit2;
    QLabel *Label4;
    QLineEdit *Edit3;
    QLabel *Label5;
    QLineEdit *Edit4;
    QLabel *Label7;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLineEdit *> Edits() const;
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
