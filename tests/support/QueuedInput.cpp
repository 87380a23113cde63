/*
 * Queues a press and then a release at a widget's centre through the window-system interface with
 * asynchronous delivery, so the click is handled only once an event loop processes window-system
 * events.
 */
#include "tests/support/QueuedInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void QueueClick(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    Q_ASSERT(window);
    // Both events go to the top-level window, so the local point is given in that window's
    // coordinates.
    const QPoint local = widget->mapTo(widget->window(), widget->rect().center());
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}
