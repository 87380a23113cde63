#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

class QSqlDatabase;
struct st_mysql;

// One wait of the program for the server, made of several steps (a connection taken and greeted,
// then its statements): one deadline bounds them all, however the time is split between them. The
// client's own limits count each step from its start, so that a late greeting followed by a
// statement that gets no answer would wait for both in full. A statement that still waits for its
// answer when the deadline passes, or when another thread ends the wait, is cancelled there and
// then: its connection fails at once.
class ServerWait
{
public:
    explicit ServerWait(std::chrono::milliseconds limit);
    ~ServerWait();
    ServerWait(const ServerWait &) = delete;
    ServerWait &operator=(const ServerWait &) = delete;

    // The seconds a connection opened now may wait for the server to take and greet it: what is
    // left of the wait, rounded up (the client counts no finer). Throws ENoAnswer when nothing is
    // left, and the stop (Check) when the wait was ended.
    int ConnectSeconds() const;

    // Runs call, which sends statements on database (open) and answers whether they were answered
    // without an error. A statement still waiting for its answer at the deadline, or when the wait
    // is ended, is cancelled, and with it the connection. Throws ENoAnswer when the deadline has
    // passed (before the call, or during it), the stop when the wait was ended; else gives call's
    // answer.
    template <typename Call>
    bool Answered(const QSqlDatabase &database, Call &&call)
    {
        return Answered(ClientOf(database), std::forward<Call>(call));
    }
    // The same for statements of the client connection client.
    template <typename Call>
    bool Answered(st_mysql *client, Call &&call)
    {
        Arm(client);
        bool answered = false;
        try {
            answered = call();
        } catch (...) {
            Disarm();
            throw;
        }
        Disarm();
        return answered;
    }

    // Ends the wait from any thread: the statement under way is cancelled, and every later step
    // fails at once with the stop.
    void End();
    // Throws the stop when the wait was ended.
    void Check() const;

    // While one lives, the deadline stands still: the program waits on purpose for what the
    // server does (a write that runs on, a session let go), asking it again and again, and each
    // question is bounded by the client's own limit. The wait can still be ended.
    class Paused
    {
    public:
        explicit Paused(ServerWait &wait);
        ~Paused();
        Paused(const Paused &) = delete;
        Paused &operator=(const Paused &) = delete;

    private:
        ServerWait &wait;
        std::chrono::steady_clock::time_point since;
    };

private:
    // The client connection below an open connection of the SQL driver.
    static st_mysql *ClientOf(const QSqlDatabase &database);
    void Arm(st_mysql *client);
    void Disarm();
    // The watchdog's thread: cancels the statement under way once it is due.
    void Watch();
    [[noreturn]] void ThrowLate() const;

    const std::chrono::milliseconds limit;
    mutable std::mutex mutex;   // of all below
    std::condition_variable changed;
    std::chrono::steady_clock::time_point deadline;
    int paused = 0;
    bool ended = false;
    st_mysql *armed = nullptr;  // the client connection whose statement is under way
    bool cancelled = false;     // that statement was cancelled
    bool quitting = false;
    std::thread watchdog;
};
