#pragma once

#include <atomic>
#include <thread>
#include <vector>

// For as long as it lives, that many threads spin without a pause: a machine busy with other work
// (builds, say), which the program shares its cores with.
class BusyLoops
{
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i)
            loops.emplace_back([this] {
                while (!stop.load(std::memory_order_relaxed))
                    spins.fetch_add(1, std::memory_order_relaxed);
            });
    }
    ~BusyLoops()
    {
        stop = true;
        for (std::thread &loop : loops)
            loop.join();
    }
    BusyLoops(const BusyLoops &) = delete;
    BusyLoops &operator=(const BusyLoops &) = delete;

private:
    std::atomic<bool> stop = false;
    std::atomic<unsigned long long> spins = 0;
    std::vector<std::thread> loops;
};
