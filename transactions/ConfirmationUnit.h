#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The options of the finalized-transactions report. Made once at start-up; the boxes keep the
// last choice for the next showing.
class TConfirmationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TConfirmationForm(QWidget *parent = nullptr);

    // True when a box is ticked; otherwise tells the user so.
    bool CheckForm();
    // In mode 1 runs the report with the ticked boxes; no other mode runs anything.
    void ExecuteMethod();

    // Set by whoever shows the form.
    int mode = 0;

    QGroupBox *GroupBox1;
    QCheckBox *CheckBox1;   // activated
    QCheckBox *CheckBox2;   // deactivated
    QCheckBox *CheckBox3;   // sub agents
    QPushButton *BitBtn1;   // "Close"
    QPushButton *BitBtn2;   // "Ok"

private:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TConfirmationForm *ConfirmationForm;
