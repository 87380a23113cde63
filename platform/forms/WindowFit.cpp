#include "platform/forms/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize WindowFit::Fitted(QWidget &window, const QSize &drawn)
{
    // Measured in the fonts and style the window will be shown with.
    window.ensurePolished();
    return drawn.expandedTo(window.minimumSizeHint());
}

void WindowFit::FixSize(QWidget &window, const QSize &drawn)
{
    window.setFixedSize(Fitted(window, drawn));
}

void WindowFit::StartSize(QWidget &window, const QSize &drawn)
{
    window.resize(Fitted(window, drawn));
}

void WindowFit::Centre(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}
