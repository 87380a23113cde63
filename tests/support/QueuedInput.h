#pragma once

class QWidget;

// A left click in the middle of the widget, as the window system hands it over: queued for
// the event loop, so that a loop that holds back user input does not see it until it ends.
// The widget's window must be shown.
void QueueClick(QWidget *widget);
