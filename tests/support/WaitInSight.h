#pragma once

#include "platform/ado/StatementWaitNotice.h"

#include <functional>
#include <utility>

// While it lives, begun runs each time the program begins to show, on this thread, that it waits
// for a write which the database goes on running after the program stopped waiting for its
// answer: the moment from which a row held for that write can be let go and the write still be
// waited for. What the program shows meanwhile is shown as before, begun runs once it is up.
class WaitInSight : public StatementWaitNotice
{
public:
    explicit WaitInSight(std::function<void()> begun_) : shown(ForThisThread()), begun(std::move(begun_))
    {
        Install(this);
    }
    ~WaitInSight() override { Install(shown); }
    WaitInSight(const WaitInSight &) = delete;
    WaitInSight &operator=(const WaitInSight &) = delete;

    void Begin(int limitSeconds) override
    {
        if (shown)
            shown->Begin(limitSeconds);
        begun();
    }
    void Waited(int seconds) override
    {
        if (shown)
            shown->Waited(seconds);
    }
    void End() override
    {
        if (shown)
            shown->End();
    }

private:
    StatementWaitNotice *shown;
    std::function<void()> begun;
};
