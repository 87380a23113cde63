/*
 * Counts and acts on the program's showings of one window, or of any top-level window with a given
 * object name, by filtering Show events: each showing takes the next queued action, or the
 * fallback once none is left, and posts it to run when control is back in the event loop.
 */
#include "tests/support/DialogScript.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

DialogScript::DialogScript(QWidget *window, std::function<void()> fallbackAction)
    : fallback(std::move(fallbackAction))
{
    window->installEventFilter(this);
}

DialogScript::DialogScript(const QString &name, std::function<void()> fallbackAction)
    : fallback(std::move(fallbackAction)), windowName(name)
{
    qApp->installEventFilter(this);
}

void DialogScript::Then(std::function<void()> action)
{
    actions << std::move(action);
}

bool DialogScript::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous Show events come from the window system, such as restoring a minimised window;
    // only the program's own show() calls count as showings.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (!windowName.isEmpty() && !(window && window->isWindow() && window->objectName() == windowName))
            return QObject::eventFilter(watched, event);
        shown = window;
        ++shows;
        const std::function<void()> next = actions.isEmpty() ? fallback : actions.takeFirst();
        // After the show has finished, inside the window's own loop.
        QTimer::singleShot(0, this, next);
    }
    return QObject::eventFilter(watched, event);
}
