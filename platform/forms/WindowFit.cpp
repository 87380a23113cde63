#include "platform/forms/WindowFit.h"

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
