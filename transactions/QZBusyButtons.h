#pragma once

#include <QList>
#include <QPair>
#include <QPointer>

class QPushButton;

// While it lives, the "Abort", "Finalize" and "Open" buttons of the "Transaction" page are
// disabled: an operation that lets window messages run must not start another meanwhile.
// Each button gets back whether it was disabled itself, not what its page was then: a page greyed
// as unread greys it until that page is read again, and no longer.
class QZBusyButtons
{
public:
    QZBusyButtons();
    ~QZBusyButtons();
    QZBusyButtons(const QZBusyButtons &) = delete;
    QZBusyButtons &operator=(const QZBusyButtons &) = delete;

private:
    // Each button, and whether it was disabled itself.
    QList<QPair<QPointer<QPushButton>, bool>> buttons;
};
