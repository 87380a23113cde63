#include "foundation/QZPopupEscapeUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

QZPopupEscape::QZPopupEscape(QWidget *window) : QObject(window), form(window)
{
    // The key goes to the popup's own window, so only the application sees it on its way.
    qApp->installEventFilter(this);
}

bool QZPopupEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
        const QWidget *popup = QApplication::activePopupWidget();
        const QWidget *owner = popup ? popup->parentWidget() : nullptr;
        // Claimed for the popup, which still closes on it: a shortcut runs only for keys
        // that nobody claims.
        if (owner && owner->window() == form)
            event->accept();
    }
    return QObject::eventFilter(watched, event);
}
