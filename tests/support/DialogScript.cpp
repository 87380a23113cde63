#include "tests/support/DialogScript.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

DialogScript::DialogScript(QWidget *window, std::function<void()> fallbackAction)
    : fallback(std::move(fallbackAction))
{
    window->installEventFilter(this);
}

void DialogScript::Then(std::function<void()> action)
{
    actions << std::move(action);
}

bool DialogScript::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        ++shows;
        const std::function<void()> next = actions.isEmpty() ? fallback : actions.takeFirst();
        // After the show has finished, inside the window's own loop.
        QTimer::singleShot(0, this, next);
    }
    return QObject::eventFilter(watched, event);
}
