#pragma once

#include <QElapsedTimer>
#include <QTimer>

// For as long as it lives, a ticker of 10 ms on the calling thread notes how long the thread's
// event loop kept it waiting: what holds the window holds the ticker too.
class EventLoopGaps
{
public:
    EventLoopGaps();
    EventLoopGaps(const EventLoopGaps &) = delete;
    EventLoopGaps &operator=(const EventLoopGaps &) = delete;

    // The gaps so far are forgotten.
    void Restart();
    // The longest gap between two ticks since the start, or the restart, with the one since the
    // last tick; milliseconds.
    qint64 Longest() const;

private:
    QElapsedTimer clock;
    QTimer tick;
    qint64 last = 0;
    qint64 longest = 0;
};
