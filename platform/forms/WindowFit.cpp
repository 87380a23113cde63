#include "platform/forms/WindowFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize WindowFit::Fitted(QWidget &window, const QSize &drawn)
{
    // Measured in the fonts and style the window will be shown with.
    window.ensurePolished();
    return drawn.expandedTo(window.minimumSizeHint()).expandedTo(QSize(TitleWidth(window), 0));
}

void WindowFit::FixSize(QWidget &window, const QSize &drawn)
{
    window.setFixedSize(Fitted(window, drawn));
}

void WindowFit::StartSize(QWidget &window, const QSize &drawn, const QList<Showing> &parts)
{
    // The parts' least sizes hold while the window is measured, and no longer.
    QList<QSize> least;
    for (const Showing &shown : parts) {
        least << shown.part->minimumSize();
        shown.part->setMinimumSize(shown.part->minimumSize().expandedTo(shown.size));
    }
    QSize size = Fitted(window, drawn);
    for (qsizetype i = 0; i < parts.size(); ++i)
        parts.at(i).part->setMinimumSize(least.at(i));
    // Never past the screen's free area, where the window could not be seen whole.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    window.resize(size);
}

int WindowFit::TitleWidth(const QWidget &window)
{
    if (window.windowTitle().isEmpty())
        return 0;
    // As the window system is handed it: the application's name follows the title.
    QString shown = window.windowTitle();
    const QString application = QGuiApplication::applicationDisplayName();
    if (!application.isEmpty() && !shown.endsWith(application))
        shown += QString::fromUtf8(" \u2014 ") + application;
    // The window manager's font is not known here: the window's own in bold, and room for an
    // icon and three buttons of about twice its height, with their margins.
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(shown) + 10 * metrics.height();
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
