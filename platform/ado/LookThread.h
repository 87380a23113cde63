#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// Runs one look at a time on a thread of its own, so that the thread that asks for it goes on
// meanwhile. The look is handed a flag that asks it to end at its next step; Stop waits for the
// step under way, so a look keeps each step short.
class LookThread : public QObject
{
    Q_OBJECT

public:
    using Look = std::function<void(const std::atomic<bool> &stop)>;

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

Q_SIGNALS:
    void Ended();

private:
    void Over(int look);
    void Join();

    QThread *thread = nullptr;
    std::atomic<bool> stop = false;
    int looks = 0;  // the number of the last look started
};
