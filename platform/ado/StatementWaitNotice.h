#pragma once

class QThread;

// What the user sees while the program waits for a write that the database goes on running
// after the client stopped waiting for its answer. The program installs one on its window
// thread; a wait on another thread, or with none installed, is silent.
class StatementWaitNotice
{
public:
    virtual ~StatementWaitNotice() = default;
    virtual void Begin(int limitSeconds) = 0;
    // Again and again while the wait lasts.
    virtual void Waited(int seconds) = 0;
    virtual void End() = 0;

    // The notice for waits of the calling thread (none: nullptr); a later call replaces it.
    static void Install(StatementWaitNotice *notice);
    static StatementWaitNotice *ForThisThread();

private:
    static StatementWaitNotice *installed;
    static QThread *owner;
};
