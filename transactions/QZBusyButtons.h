#pragma once

#include <QList>
#include <QPair>
#include <QPointer>

class QPushButton;

// While it lives, the "Abort", "Finalize" and "Open" buttons of the "Transaction" page are
// disabled: an operation that lets window messages run must not start another meanwhile.
// Each button gets back the state it had.
class QZBusyButtons
{
public:
    QZBusyButtons();
    ~QZBusyButtons();
    QZBusyButtons(const QZBusyButtons &) = delete;
    QZBusyButtons &operator=(const QZBusyButtons &) = delete;

private:
    QList<QPair<QPointer<QPushButton>, bool>> buttons;
};
