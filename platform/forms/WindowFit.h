#pragma once

#include <QList>
#include <QSize>

class QWidget;

// The forms were drawn for an 8-point font; the desktop's may be larger. A window takes the size
// it was drawn at unless its layout needs more to show every caption whole, and then grows.
namespace WindowFit
{
// A part of a window with the size it should have at least when the window first shows.
struct Showing
{
    QWidget *part;
    QSize size;
};

// The drawn size grown to what the window's layout needs at least and to its title's width.
QSize Fitted(QWidget &window, const QSize &drawn);
// A window the user cannot resize: fixed at the fitted size.
void FixSize(QWidget &window, const QSize &drawn);
// A resizable window: starts at the fitted size, grown so that each part given has its size,
// within the screen's free area. The user may make it smaller again.
void StartSize(QWidget &window, const QSize &drawn, const QList<Showing> &parts = {});
// The width at which the window system shows the window's title whole beside the buttons of
// its title bar: the title as it is shown (with the application's name after it), in a bold
// font, and room for the buttons. 0 for a window without a title.
int TitleWidth(const QWidget &window);
// Moves the window to the middle of the primary screen's free area.
void Centre(QWidget &window);
// Widths for parts laid side by side in room: each at least its least width, the room beyond
// their sum shared out in proportion to them.
QList<int> Shares(const QList<int> &least, int room);
}
