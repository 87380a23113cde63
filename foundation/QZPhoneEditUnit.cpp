/*
 * A phone field held under a fixed digit mask, whose text is written back with zeros in every
 * empty place on each change and each focus. Filled computes that text from what is displayed;
 * PhoneRule writes it back under QZGuard and puts the cursor back where it was.
 */
#include "foundation/QZPhoneEditUnit.h"

#include "foundation/QZGuard.h"

namespace
{
// The mask's mark of an empty place; a blank stands for one as well.
constexpr QChar emptyPlace = u'_';
}

QZPhoneEdit::QZPhoneEdit(const QString &name, const QString &ownerScope, QWidget *parent)
    : QLineEdit(parent), owner(ownerScope)
{
    setObjectName(name);
    setInputMask(QString("999-999-999-9999;") + emptyPlace);
    setMinimumWidth(fontMetrics().horizontalAdvance("000-000-000-0000") + 8);
    connect(this, &QLineEdit::textChanged, this, [this] { PhoneRule("Change"); });
}

QString QZPhoneEdit::Filled(const QLineEdit *edit)
{
    QString text = edit->displayText();
    text.replace(emptyPlace, u'0');
    text.replace(u' ', u'0');
    return text;
}

void QZPhoneEdit::focusInEvent(QFocusEvent *event)
{
    PhoneRule("Enter");
    QLineEdit::focusInEvent(event);
}

void QZPhoneEdit::PhoneRule(const char *event)
{
    QZGuard::RunVoid(owner + objectName() + event, [this] {
        const QString text = Filled(this);
        // When the texts differ, setText raises textChanged again; that second pass finds them
        // equal and stops here.
        if (text == this->text())
            return;
        const int cursor = cursorPosition();
        setText(text);
        setCursorPosition(cursor);
    });
}
