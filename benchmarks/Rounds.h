#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// A program's way of doing some work against the plainest way of doing the same, on a shared
// and noisy machine. Each round runs both sides next to each other, so that a busy moment slows
// both alike; the side that goes first alternates, since the second finds the server's caches as
// the first left them. The ratio is the median of the rounds' own ratios.
namespace Rounds
{
struct Result
{
    double ratio = 0;               // program / plain time, the median of the rounds
    double plainBest = 0, programBest = 0;       // seconds
    double plainMedian = 0, programMedian = 0;   // seconds
};

inline double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

inline double Seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// rounds should be odd, so that the median is one round's ratio.
template <typename Plain, typename Program>
Result Run(int rounds, Plain plain, Program program)
{
    const auto timed = [](auto side) {
        QElapsedTimer timer;
        timer.start();
        side();
        return Seconds(timer);
    };
    std::vector<double> plainTimes, programTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double plainNow = 0, programNow = 0;
        if (round % 2 == 0) {
            plainNow = timed(plain);
            programNow = timed(program);
        } else {
            programNow = timed(program);
            plainNow = timed(plain);
        }
        plainTimes.push_back(plainNow);
        programTimes.push_back(programNow);
        ratios.push_back(programNow / plainNow);
    }
    return {Median(ratios), *std::min_element(plainTimes.begin(), plainTimes.end()),
            *std::min_element(programTimes.begin(), programTimes.end()), Median(plainTimes), Median(programTimes)};
}

// The line of a benchmark's verdict that scripts/bench.sh gathers into its closing table. A
// missed goal is reported, never a failure.
inline void Summary(const char *benchmark, double ratio, double goal, bool atMost = true)
{
    const bool held = atMost ? ratio <= goal : ratio >= goal;
    std::printf("summary: %s | %.2f | %s %.2f | %s\n", benchmark, ratio, atMost ? "at most" : "at least", goal,
                held ? "held" : "missed");
    std::fflush(stdout);
}
}
