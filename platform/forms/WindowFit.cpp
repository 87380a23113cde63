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
    QSize size = Fitted(window, drawn);
    // Never past the screen's free area, where the window could not be seen whole.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    window.resize(size);
}

void WindowFit::Centre(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

QList<int> WindowFit::Shares(const QList<int> &least, int room)
{
    qint64 total = 0;
    for (const int width : least)
        total += width;
    QList<int> shares = least;
    if (total <= 0 || room <= total)
        return shares;
    // Each takes its part of the room; what rounding leaves goes to the last.
    int given = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        shares[i] = int(qint64(room) * least.at(i) / total);
        given += shares.at(i);
    }
    shares.last() += room - given;
    return shares;
}
