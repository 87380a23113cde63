#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

class QWidget;

// How a control shows a column and what it gives back for writing.
enum class QZBindingKind
{
    Text,    // an edit or a memo: the trimmed text
    Phone,   // a phone edit (QZPhoneEdit): the whole text, every empty digit place as "0"
    Number,  // an edit that shows a number: the trimmed text, converted by its caller
    Date,    // a date picker: a QDate in (an invalid one leaves the picker as it is), the SQL date
             // text "yyyy-MM-dd" out
    Combo,   // a pick list: the trimmed text of the entry picked
};

struct QZBinding
{
    const char *control;   // the control's objectName
    const char *column;
    QZBindingKind kind;
    const char *caption = nullptr;  // the field's name in a refusal; the column's name when none
};

// A form's controls bound to the columns of its row, values by column name. One table serves
// filling the form and collecting what it holds.
class QZFormBinding
{
public:
    explicit QZFormBinding(QList<QZBinding> bindings);

    // Every bound control of form shows its column's value; a missing value shows as empty.
    void Fill(QWidget *form, const QVariantHash &values) const;
    // The bound controls, in the order of the bindings, show the texts, as they are: the first
    // text in the first control, and so on while there are texts; the controls after the last
    // text keep what they show.
    void FillInOrder(QWidget *form, const QStringList &texts) const;
    // The value of every bound column, as it is written to the database.
    QVariantHash Collect(const QWidget *form) const;
    // Each value of values, in the order of the bindings, against its column of table as the
    // schema states it; the first one the column cannot hold is refused (QZFieldCheck), naming
    // its field. True when every one fits.
    bool Fits(const QVariantHash &values, const QString &table) const;

private:
    void Show(QWidget *form, const QZBinding &binding, const QVariant &value) const;

    QList<QZBinding> bindings;
};
