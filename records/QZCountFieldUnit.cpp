/*
 * Ties a count line edit to a pair of arrow buttons. QZUpDown keeps a position within its bounds
 * and moves it by one per click, emitting Changing, which QZCountField writes into the edit as
 * text. QZCountField also filters key presses on the edit and turns any change that is not a
 * number back to the last accepted text. Reset and Loaded keep the arrow position in step with the
 * edit's text when it is set from outside.
 */
#include "records/QZCountFieldUnit.h"

#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QToolButton *Arrow(Qt::ArrowType type, QWidget *parent)
{
    // Auto-repeat makes a held arrow keep stepping; NoFocus leaves the keyboard focus in the edit.
    auto *arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return arrow;
}

// Keys that carry no character of the edit's text pass: moving, deleting, leaving the field and
// the dialog's own keys.
bool CarriesNoCharacter(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Ctrl with a letter is a character of its own here (the clipboard shortcuts among them).
    if (key->modifiers() & Qt::ControlModifier)
        return !(key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z);
    // Any other key passes only when it produces no text, as arrows or Home do.
    return key->text().isEmpty();
}
}

QZUpDown::QZUpDown(const QString &name, QLineEdit *buddyEdit, int minimumValue, int maximumValue, QWidget *parent)
    : QWidget(parent), buddy(buddyEdit), minimum(minimumValue), maximum(maximumValue)
{
    setObjectName(name);
    Up = Arrow(Qt::UpArrow, this);
    Down = Arrow(Qt::DownArrow, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Up);
    layout->addWidget(Down);
    connect(Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void QZUpDown::SetPosition(int value)
{
    position = qBound(minimum, value, maximum);
}

void QZUpDown::Step(int delta)
{
    bool ok = false;
    // The edit's number wins when it parses and lies in range: with range 0..10, position 3 and
    // "7" shown, Up gives 8; with "50" shown, it gives 4.
    const int shown = buddy->text().trimmed().toInt(&ok);
    if (ok && shown >= minimum && shown <= maximum)
        position = shown;
    const int next = qBound(minimum, position + delta, maximum);
    // At an end of the range nothing is emitted, so the edit keeps its text.
    if (next == position)
        return;
    position = next;
    Q_EMIT Changing(position);
}

QZCountField::QZCountField(QLineEdit *countEdit, QZUpDown *arrows, const QString &formScope)
    : QObject(countEdit), edit(countEdit), upDown(arrows), scope(formScope)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &QZCountField::Changed);
    connect(upDown, &QZUpDown::Changing, this, [this](int position) {
        QZGuard::RunVoid(scope + upDown->objectName() + "ChangingEx", [this, position] {
            edit->setText(QString::number(position));
        });
    });
}

void QZCountField::Reset()
{
    edit->setText("0");
    upDown->SetPosition(0);
    lastAccepted = "0";
}

void QZCountField::Loaded()
{
    // A text that is no number gives 0, and SetPosition clamps any value into the range.
    upDown->SetPosition(edit->text().toInt());
}

bool QZCountField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning false passes the key on to the edit.
        if (CarriesNoCharacter(key))
            return false;
        const QString text = key->text();
        // True swallows the key, so only a single digit is typed.
        return !(text.size() == 1 && QZString::IsDigitNumber(text.at(0), false));
    }
    return QObject::eventFilter(watched, event);
}

void QZCountField::Changed()
{
    QZGuard::RunVoid(scope + edit->objectName() + "Change", [this] {
        const QString text = edit->text();
        // A blank text is kept; setText fires textChanged again, and that nested call accepts
        // lastAccepted, so the outer line stores the same text.
        if (!QZString::Trim(text).isEmpty() && !QZString::IsNumber(text, true))
            edit->setText(lastAccepted);
        lastAccepted = edit->text();
    });
}
