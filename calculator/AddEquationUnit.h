#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

// The equation editor: a new equation while equationId is 0, else the stored one of that id.
// Saving keeps it open and in its mode; every close resets it to a new, empty equation.
class TAddEquationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAddEquationForm(QWidget *parent = nullptr);

    // Opens the editor modally on the equation of that id.
    void QZShowModalForEdit(int id);
    void FillForm();
    void FillComboBox1();
    // The name and the equation are there, and their columns hold them as typed; else says what
    // is wrong.
    bool CheckForm();
    void Save();
    void UpdateEquation();
    void Test();
    // "Save" and Enter in the name.
    void BitBtn21Click();

    // Every way of closing (Escape, the close box, a vanished equation) ends here.
    void done(int result) override;

    int equationId = 0;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPlainTextEdit *Memo1;
    QComboBox *ComboBox1;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn0;
    // "1" to "9", "0", ".", "(", ")", "+", "-", "*", "/": BitBtn1 to BitBtn17.
    QList<QPushButton *> Keypad;
    QPushButton *BitBtn18, *BitBtn19, *BitBtn20, *BitBtn21;
    QMenu *PopupMenu1;
    QAction *PM1SelectAll, *PM1Undo, *PM1Cut, *PM1Copy, *Paste1, *PM1Delete;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key may reach the memo: the keypad's characters, Backspace and the copy
    // shortcut; other characters are dropped, keys that type nothing pass.
    static bool Memo1KeyPress(const QKeyEvent &event);
    void Insert(const QString &text);

    // The showing's stored equation was read and is shown.
    bool shown = false;
};

extern TAddEquationForm *AddEquationForm;
