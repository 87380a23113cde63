#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class RelayWorker;

// A loopback relay to the test database server (at the port the settings name when the relay is
// made, so that the program may be pointed at the relay afterwards) that stands for a server
// which can go away: while it runs, connections to its port reach the server; Stop drops them
// and leaves nothing listening on the port; Start listens there again. It runs on a thread of
// its own, so that it goes on while the test's thread waits for the server. CutClients stands
// for a network that failed where only the client notices: the server still holds the session,
// idle or with its statement. Refuse stands for a network that is still down: new connections
// are refused until Start, and the server's side of each connection stays. Silent stands for a
// server that takes connections and never answers them; Hold for one that also stops answering
// on the connections it has.
class TcpRelay
{
public:
    TcpRelay();
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    int Port() const { return port; }
    // How many connections the relay has taken so far.
    int Connections() const { return taken; }
    // How many statements of connections greeted late have gone unanswered so far.
    int Unanswered() const { return unanswered; }
    void Start();
    void Stop();
    // Drops the clients' side of every connection and keeps the server's.
    void CutClients();
    // Stops listening; the connections it relays stay.
    void Refuse();
    // From now on every sent in what the clients send reaches the server as instead, which is
    // as long, so that a statement naming it fails there or does something else; an empty sent
    // stops that.
    void Rewrite(const QByteArray &sent, const QByteArray &instead);
    // While silent, a new connection is taken and never gets a byte; the connections made before
    // go on.
    void Silent(bool silent);
    // The first time the clients send sent, it still reaches the server, and then the network
    // fails as with Refuse and CutClients: a statement's answer lost on its way.
    void CutOn(const QByteArray &sent);
    // The first time the clients send sent, act runs (on the relay's thread), and then sent
    // passes on: what the test does at the moment the program sends a statement.
    void WhenSent(const QByteArray &sent, std::function<void()> act);
    // The first time the clients send sent, it reaches the server; its answer never reaches the
    // client, whose side is cut once the answer comes, while the server keeps its side, idle: a
    // statement that ended, whose answer the network lost.
    void LoseAnswerOf(const QByteArray &sent);
    // While held, nothing passes either way on any connection, old or new, and a new connection
    // is taken and never gets a byte; let go, what was held back passes on.
    void Hold(bool held);
    // The first time the clients send after, it passes with its answer; the next statement that
    // client sends reaches the server, and from then on all is held as by Hold(true): a server
    // that stops answering in the middle of a change. An empty after stops that.
    void HoldAfter(const QByteArray &after);
    // While set (a delay above 0), a new connection is greeted that many milliseconds late, and
    // then its first statement gets no answer, nor anything after it: a server slow to take
    // connections that then stops answering them, whatever else is held or silent. The
    // connections made before go on.
    void GreetLateThenSilent(int milliseconds);
    // While set, the relay's port takes no new connection: one waits in vain for the server to
    // take it, as on a network that drops what a client sends; the connections made before go on.
    void NeverTake(bool never);
    // While kept, a client that goes (ended, or killed) leaves the server's side of its
    // connection open, as a network that failed, or a machine switched off, leaves it.
    void KeepServers(bool kept);

private:
    std::atomic<int> taken = 0;     // counted by the worker
    std::atomic<int> unanswered = 0;
    QThread thread;
    RelayWorker *worker;    // lives on the thread
    int port = 0;
};
