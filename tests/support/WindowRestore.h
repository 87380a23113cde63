#pragma once

class QWidget;

// The window minimised and restored again by the window system, as a user does from the task
// bar: the widget gets the window system's own hide and show events. The window must be shown.
// True when the window system's show reached the widget.
bool MinimiseAndRestore(QWidget *window);
