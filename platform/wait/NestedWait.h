#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// A wait of the calling thread for an answer that arrives through its event loop. Meanwhile
// timers, sockets and posted events go on, but user input stays queued until the wait ends:
// a window must not start a second request inside the first.
class NestedWait
{
public:
    explicit NestedWait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    NestedWait(const NestedWait &) = delete;
    NestedWait &operator=(const NestedWait &) = delete;

    // Ends the wait; when called before Run, Run returns at once.
    void Done();
    // True when Done came, false when the deadline passed first.
    bool Run();

    QDeadlineTimer Deadline() const { return deadline; }

private:
    QDeadlineTimer deadline;
    QEventLoop loop;
    QTimer limit;
    bool done = false;
};
