#pragma once

#include "platform/ado/ServerWait.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

// Runs one look at a time on a thread of its own, so that the thread that asks for it goes on
// meanwhile. A look first waits for what it needs (a connection to the server), then works on what
// it shares with other looks; it says which through its Steps. Stop ends the look's wait for the
// server, which cancels the statement under way, and waits for the look to end; a look still
// waiting for what it needs is let go instead.
class LookThread : public QObject
{
    Q_OBJECT

public:
    // What a look is handed.
    class Steps
    {
    public:
        // The look's one wait for the server, which Stop ends.
        ServerWait &wait;
        // Called before the look works on what it shares with other looks: false when it was let
        // go meanwhile, and must end without.
        bool Begin();

    private:
        friend class LookThread;
        Steps(ServerWait &wait_, std::atomic<int> &phase_) : wait(wait_), phase(phase_) {}
        std::atomic<int> &phase;
    };
    using Look = std::function<void(Steps &steps)>;

    LookThread() = default;
    // Stops the look under way.
    ~LookThread() override;
    LookThread(const LookThread &) = delete;
    LookThread &operator=(const LookThread &) = delete;

    // Runs look on a thread of its own, within limit for all that it waits for the server; Ended
    // comes on this object's thread once it is over.
    void Start(std::chrono::milliseconds limit, Look look);
    bool UnderWay() const;
    // Ends the wait of the look under way, if any, and waits until it has ended; no Ended comes
    // for it.
    void Stop();
    // Makes way for a look of the caller's own at once: a look under way that has not begun to
    // work on what it shares is let go (it ends on its own, without it, and Ended comes for it);
    // one that has is stopped (Stop).
    void MakeWay();

Q_SIGNALS:
    void Ended();

private:
    enum Phase { Waiting, Working, LetGo };

    void Over(int look);
    void Join();

    QThread *thread = nullptr;
    std::unique_ptr<ServerWait> wait;   // of the look under way
    std::atomic<int> phase = Waiting;
    int looks = 0;  // the number of the last look started
};
