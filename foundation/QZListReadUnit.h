#pragma once

#include <QString>

#include <functional>

class QWidget;

// A list or pick list that an action of the user fills from the database (a search, a refresh, a
// window's lists). A read that fails leaves the control empty and disabled, so that it never reads
// as an empty answer, and is told once for the action as a read of what ("The contacts"); the next
// read that succeeds enables it again. A control disabled for another reason stays so.
namespace QZListRead
{
// Runs fill, which empties and fills control or raises. A failure is logged under scope. True
// when the control was read.
bool Fill(const QString &scope, const QString &what, QWidget *control, const std::function<void()> &fill);
// The control's last read failed.
bool Unread(const QWidget *control);
// The control was filled by a read that tells its own failure (a page's fill): one that a failed
// read disabled is enabled again.
void Read(QWidget *control);
}
