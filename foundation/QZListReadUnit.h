#pragma once

#include <QString>

#include <functional>

class QWidget;

// A list or pick list that an action of the user fills from the database (a search, a refresh, a
// window's lists). A read that fails leaves the control empty and unread (QZUnread), so that it
// never reads as an empty answer, and is told once for the action as a read of what ("The
// contacts"); the next read that succeeds makes it usable again.
namespace QZListRead
{
// Runs fill, which empties and fills control or raises. A failure is logged under scope. True
// when the control was read.
bool Fill(const QString &scope, const QString &what, QWidget *control, const std::function<void()> &fill);
}
