/*
 * Sends a minimise and then a restore for the top-level window straight into Qt's window system
 * interface, delivered synchronously, while a temporary filter counts the spontaneous show events
 * the widget receives.
 */
#include "tests/support/WindowRestore.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace
{
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only spontaneous shows count, so a show the program makes itself is not mistaken for the
        // window system's restore.
        if (event->type() == QEvent::Show && event->spontaneous())
            ++shows;
        return false;
    }
};
}

bool MinimiseAndRestore(QWidget *window)
{
    QWidget *top = window->window();
    QWindow *handle = top->windowHandle();
    Q_ASSERT(handle);
    ShowCounter counter;
    top->installEventFilter(&counter);
    using Now = QWindowSystemInterface::SynchronousDelivery;
    QWindowSystemInterface::handleWindowStateChanged<Now>(handle, Qt::WindowMinimized);
    QWindowSystemInterface::handleWindowStateChanged<Now>(handle, Qt::WindowNoState);
    top->removeEventFilter(&counter);
    // Exactly one show is required; none or two both give false.
    return counter.shows == 1;
}
