#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: the remembered user name and password restored, the names of the active
// users offered, the credentials checked against table users and the login state filled.
// Exit and Escape end the program.
class TLoginForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLoginForm(QWidget *parent = nullptr);

    // Shows the dialog until a user is logged in or the program is ending: a login that
    // failed on the way leaves nobody at an operable main window.
    void QZShowModal();
    void FillLoginForm();
    void LogIn();

    // Every way of closing ends here: the combo box is emptied.
    void done(int result) override;

    QLabel *Label1;
    QLabel *Label2;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the choices to remember name and password into the configuration file. The
    // password itself never goes there: the Password element keeps an empty value and its flag.
    void SaveChoices(const QString &userName, bool rememberName, bool rememberPassword);
    // The password goes to the secret store only after a login that succeeded; where it
    // cannot be kept, the file says that it is not remembered.
    void RememberPassword(const QString &userName, const QString &password);
    bool CheckCredentials(const QString &userName, const QString &password);

    void FormShow();
    void FormClose();
    void ExitApplication();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TLoginForm *LoginForm;

// The name under which the remembered password is kept in the secret store.
inline constexpr char rememberedPasswordKey[] = "Password";
