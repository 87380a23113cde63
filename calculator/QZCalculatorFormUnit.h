#pragma once

#include "calculator/finance/Factors.h"
#include "platform/report/ReportRows.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What a calculator window declares: its inputs top to bottom, its result (a label or a
// printed table), which parts it resets when it is created, shown and closed, and its help.
struct QZCalculatorShape
{
    // Rate: a percentage with the rate-unit combo to its right; Percent: one without it.
    // RatePer: the unit a result is shown in; PaymentTime: when payments fall due.
    enum class Kind { Amount, Rate, Percent, Integer, RatePer, PaymentTime };
    struct Field
    {
        Kind kind;
        QString caption;    // "Cost:"
        QString name;       // as the input messages name it: "Cost"
        QString hint;       // the unit hint to the right, if any
    };
    enum Part { Edits = 1, Combos = 2, Result = 4, Rows = 8 };

    QString className;      // the scope of its log lines; without its T, the window's name
    QString caption;
    QSize size;
    QList<Field> fields;
    // Label windows: the label's name and its text until a result is shown.
    QString resultName;
    QString resultText;
    // Table windows: the report, its column aliases and the edit (1-based) that counts the rows.
    QString report;
    QStringList aliases;
    int countEdit = 0;
    int onCreate = 0, onShow = 0, onClose = 0;
    QString help;
    QString helpTip;
    // A window with a list of its own grows with the user's hand and has a "Help" button
    // of its own instead of the picture button.
    bool sizeable = false;
};

// The frame of every calculator window: the controls of its shape, the input check, the
// resets, the rate-unit and payment-time rules, the help button and the failure rule. A
// window computes in Compute(); an invalid argument of a financial function resets the
// result label and says "One of your arguments is wrong.".
class TCalculatorForm : public QDialog
{
    Q_OBJECT

public:
    // True when every input passes; else shows the first failing input's message.
    bool CheckForm();
    void Test();
    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn3Click();

    // Every way of closing (the button, Escape, the close box) ends here.
    void done(int result) override;

    QList<QLineEdit *> Edits;   // Edit1, Edit2 ... in order
    QComboBox *ComboBox1 = nullptr;     // the rate unit; the result's unit or the month where a window has those
    QComboBox *ComboBox2 = nullptr;     // the payment time
    QLabel *ResultLabel = nullptr;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3 = nullptr;

protected:
    TCalculatorForm(QZCalculatorShape shape, QWidget *parent);
    void showEvent(QShowEvent *event) override;

    virtual void Compute() = 0;
    // What the window checks beyond its fields, once they all passed; shows its own message.
    virtual bool CheckMore() { return true; }
    // Puts back the given parts of the shape (QZCalculatorShape::Part).
    virtual void Reset(int parts);
    // Shows the help text in the shared help window; method names the handler in the log.
    void ShowHelp(const QString &method);
    // The next of Edit1, Edit2 ..., in Edits.
    QLineEdit *AddEdit();
    static QComboBox *NewCombo(const QString &name, const QStringList &items);
    static QPushButton *NewButton(const QString &name, const QString &caption);

    // The trimmed text of Edit<number> as an amount or as an integer.
    long double Amount(int edit) const;
    int Integer(int edit) const;
    // The typed percentage as a fraction per period: "% Yearly" makes it monthly.
    long double RatePerPeriod(long double typed) const;
    Finance::PaymentTime PaymentTime() const;
    // A computed value as it may be shown: one that is no finite double ("inf" or "nan")
    // raises, and Test tells that the values are too large.
    static long double Finite(long double value);
    void ShowResult(const QString &text);

    const QZCalculatorShape shape;
    // The window's rows top to bottom: the inputs, the result label (if any), the buttons.
    QVBoxLayout *Body;
};

// A calculator that prints one row of texts per period through its report of
// "ReportsTransactions.rav".
class TCalculatorTableForm : public TCalculatorForm
{
    Q_OBJECT

public:
    // The rows the current inputs give, built whole before anything prints; none when the
    // count is below 1. Raises the financial functions' invalid-argument error.
    ReportRows Table() const;

protected:
    using TCalculatorForm::TCalculatorForm;
    void Compute() override;
    virtual QVariantList Row(int period) const = 0;
};
