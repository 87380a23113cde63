#pragma once

#include <QList>
#include <QSize>

class QWidget;

// The forms were drawn for an 8-point font; the desktop's may be larger. A window takes the size
// it was drawn at unless its layout needs more to show every caption whole, and then grows.
namespace WindowFit
{
// The drawn size grown to what the window's layout needs at least.
QSize Fitted(QWidget &window, const QSize &drawn);
// A window the user cannot resize: fixed at the fitted size.
void FixSize(QWidget &window, const QSize &drawn);
// A resizable window: starts at the fitted size, within the screen's free area.
void StartSize(QWidget &window, const QSize &drawn);
// Moves the window to the middle of the primary screen's free area.
void Centre(QWidget &window);
// Widths for parts laid side by side in room: each at least its least width, the room beyond
// their sum shared out in proportion to them.
QList<int> Shares(const QList<int> &least, int room);
}
