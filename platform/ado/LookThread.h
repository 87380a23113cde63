#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// Runs one look at a time on a thread of its own, so that the thread that asks for it goes on
// meanwhile. A look first waits for what it needs (a connection to the server), then works on what
// it shares with other looks; it says which through its Steps. Stop waits for the step under way,
// so a look keeps each step short; a look still waiting for what it needs is let go instead.
class LookThread : public QObject
{
    Q_OBJECT

public:
    // What a look is handed.
    class Steps
    {
    public:
        // Set: the look is asked to end at its next step.
        const std::atomic<bool> &stop;
        // Called before the look works on what it shares with other looks: false when it was let
        // go meanwhile, and must end without.
        bool Begin();

    private:
        friend class LookThread;
        Steps(const std::atomic<bool> &stop_, std::atomic<int> &phase_) : stop(stop_), phase(phase_) {}
        std::atomic<int> &phase;
    };
    using Look = std::function<void(Steps &steps)>;

    LookThread() = default;
    // Stops the look under way.
    ~LookThread() override;
    LookThread(const LookThread &) = delete;
    LookThread &operator=(const LookThread &) = delete;

    // Runs look on a thread of its own; Ended comes on this object's thread once it is over.
    void Start(Look look);
    bool UnderWay() const;
    // Asks the look under way, if any, to end at its next step and waits until it has; no Ended
    // comes for it.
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
    std::atomic<bool> stop = false;
    std::atomic<int> phase = Waiting;
    int looks = 0;  // the number of the last look started
};
