#pragma once

#include <QObject>

class QWidget;

// Leaves Escape to an open popup of the window (a drop-down list, a calendar, a menu): the
// popup closes and the window's own Escape does not run. A drop-down list closes on Escape
// without claiming the key, so that the window's shortcut saw it next and asked to close the
// program.
class QZPopupEscape : public QObject
{
    Q_OBJECT

public:
    explicit QZPopupEscape(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QWidget *const form;
};
