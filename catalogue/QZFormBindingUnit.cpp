/*
 * Moves values between a form's controls, found by objectName, and a hash keyed by column name,
 * led by the list of bindings. Show is the one way a value enters a control. Fill uses it with
 * values by column, and FillInOrder with values by position. Collect reads the same bindings back
 * in the form they are written. Fits checks such a hash against the schema before a write. A
 * binding whose control is missing, or is of another kind, throws an Exception when it is reached.
 */
#include "catalogue/QZFormBindingUnit.h"

#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZPhoneEditUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/errors/Exception.h"
#include "schemator/QZSchemaUnit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
// The server's date text.
const QString sqlDateFormat = "yyyy-MM-dd";

// Throws instead of answering null, so a binding that names a wrong control stops the action
// rather than skipping the field.
template <typename Control>
Control *Find(const QWidget *form, const QZBinding &binding)
{
    auto *control = form->findChild<Control *>(QString::fromLatin1(binding.control));
    if (!control)
        throw Exception(QString("The form has no control \"%1\" of the kind its binding names.").arg(binding.control));
    return control;
}

// Edits and memos alike.
QString TextOf(const QWidget *form, const QZBinding &binding)
{
    // A memo of that name is taken first. Only when there is none must a line edit exist;
    // otherwise Find throws.
    if (auto *memo = form->findChild<QPlainTextEdit *>(QString::fromLatin1(binding.control)))
        return memo->toPlainText();
    return Find<QLineEdit>(form, binding)->text();
}

void SetText(QWidget *form, const QZBinding &binding, const QString &text)
{
    if (auto *memo = form->findChild<QPlainTextEdit *>(QString::fromLatin1(binding.control)))
        memo->setPlainText(text);
    else
        Find<QLineEdit>(form, binding)->setText(text);
}
}

QZFormBinding::QZFormBinding(QList<QZBinding> bindings_) : bindings(std::move(bindings_))
{
}

void QZFormBinding::Fill(QWidget *form, const QVariantHash &values) const
{
    for (const QZBinding &binding : bindings)
        Show(form, binding, values.value(QString::fromLatin1(binding.column)));
}

void QZFormBinding::FillInOrder(QWidget *form, const QStringList &texts) const
{
    for (qsizetype index = 0; index < bindings.size() && index < texts.size(); ++index)
        Show(form, bindings.at(index), texts.at(index));
}

void QZFormBinding::Show(QWidget *form, const QZBinding &binding, const QVariant &value) const
{
    switch (binding.kind) {
    case QZBindingKind::Date: {
        QDateEdit *picker = Find<QDateEdit>(form, binding);
        // A value the hash lacks converts to an invalid date, so a missing date column leaves the
        // picker's date as it is, not empty.
        if (const QDate date = value.toDate(); date.isValid())
            picker->setDate(date);
        break;
    }
    case QZBindingKind::Combo:
        Find<QComboBox>(form, binding)->setCurrentText(value.toString());
        break;
    default:
        SetText(form, binding, value.toString());
    }
}

QVariantHash QZFormBinding::Collect(const QWidget *form) const
{
    QVariantHash values;
    for (const QZBinding &binding : bindings) {
        QVariant value;
        switch (binding.kind) {
        case QZBindingKind::Date:
            // The server's date text. For example, 5 March 2001 becomes "2001-03-05".
            value = Find<QDateEdit>(form, binding)->date().toString(sqlDateFormat);
            break;
        case QZBindingKind::Combo:
            value = QZString::Trim(Find<QComboBox>(form, binding)->currentText());
            break;
        case QZBindingKind::Phone:
            // Not trimmed: the whole text as QZPhoneEdit::Filled gives it.
            value = QZPhoneEdit::Filled(Find<QLineEdit>(form, binding));
            break;
        default:
            value = QZString::Trim(TextOf(form, binding));
        }
        values.insert(QString::fromLatin1(binding.column), value);
    }
    return values;
}

bool QZFormBinding::Fits(const QVariantHash &values, const QString &table) const
{
    for (const QZBinding &binding : bindings) {
        const QString column = QString::fromLatin1(binding.column);
        const auto value = values.constFind(column);
        // A column the hash does not hold is not checked, so a partial hash is checked only for
        // what it carries.
        if (value == values.constEnd())
            continue;
        const QString caption = binding.caption ? QString::fromLatin1(binding.caption) : column;
        // Stops at the first value its column cannot hold. QZFieldCheck shows the refusal, naming
        // the caption.
        if (!QZFieldCheck::Fits(caption, *value, Schemator::QZSchema::ColumnType(table, column)))
            return false;
    }
    return true;
}
