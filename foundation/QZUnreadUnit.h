#pragma once

class QWidget;

// A control whose read from the database failed (a list, a tree, a page's fields and buttons):
// disabled, so that it never reads as an empty answer, until a read of it succeeds. A disabled
// parent hides nothing: the control stays disabled once the parent is enabled. A control
// disabled for another reason (rights, state) is left as the rest of the program sets it.
namespace QZUnread
{
void Mark(QWidget *control);
// A control that Mark disabled is enabled again.
void Clear(QWidget *control);
// The control's last read failed.
bool Is(const QWidget *control);
}
