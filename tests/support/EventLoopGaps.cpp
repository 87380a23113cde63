#include "tests/support/EventLoopGaps.h"

#include <algorithm>

// A 10 ms timer notes the longest time between its timeouts; Longest also counts the time since
// the last tick, so a loop blocked right now shows.
EventLoopGaps::EventLoopGaps()
{
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [this] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    tick.start();
}

void EventLoopGaps::Restart()
{
    last = clock.elapsed();
    longest = 0;
}

qint64 EventLoopGaps::Longest() const
{
    return std::max(longest, clock.elapsed() - last);
}
