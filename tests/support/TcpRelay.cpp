#include "tests/support/TcpRelay.h"

#include "platform/settings/Settings.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>

#include <utility>

class RelayWorker : public QObject
{
public:
    RelayWorker(int port, std::atomic<int> &taken_, std::atomic<int> &unanswered_)
        : serverPort(port), taken(taken_), unanswered(unanswered_)
    {
    }

    // Listens on port (0: any free one) and returns the port.
    int Listen(int port)
    {
        if (!server) {
            server = new QTcpServer(this);
            connect(server, &QTcpServer::newConnection, this, &RelayWorker::Accept);
        }
        if (!server->listen(QHostAddress::LocalHost, quint16(port)))
            qFatal("the relay cannot listen: %s", qPrintable(server->errorString()));
        return server->serverPort();
    }

    // The clients' side goes; the server keeps its side of each connection, as after a network
    // drop that only the client noticed.
    void CutClients()
    {
        for (QTcpSocket *client : std::exchange(clients, {}))
            Cut(client);
    }

    void StopListening() { server->close(); }

    // A listener that takes nothing and whose queue is full: the system drops what a new client
    // sends, and the client's connection waits in vain.
    void NeverTake(bool never, int port)
    {
        delete filler;
        filler = nullptr;
        server->close();
        server->setListenBacklogSize(never ? 0 : 50);
        Listen(port);
        if (!never) {
            server->resumeAccepting();
            return;
        }
        server->pauseAccepting();
        filler = new QTcpSocket(this);
        filler->connectToHost(QHostAddress::LocalHost, quint16(port));
        if (!filler->waitForConnected(5000))
            qFatal("the relay cannot fill its own queue: %s", qPrintable(filler->errorString()));
    }

    void Rewrite(const QByteArray &sent, const QByteArray &instead)
    {
        if (sent.size() != instead.size())
            qFatal("the relay rewrites bytes only into as many bytes");
        rewritten = sent;
        replacement = instead;
    }

    void Silent(bool on) { silent = on; }

    void GreetLateThenSilent(int milliseconds) { lateGreeting = milliseconds; }

    void KeepServers(bool on) { keepServers = on; }

    void CutOn(const QByteArray &sent) { cutOn = sent; }

    void WhenSent(const QByteArray &sent, std::function<void()> act)
    {
        whenSent = sent;
        actWhenSent = std::move(act);
    }

    void LoseAnswerOf(const QByteArray &sent)
    {
        loseAnswerOf = sent;
        losingClient = nullptr;
    }

    void HoldAfter(const QByteArray &after)
    {
        holdAfter = after;
        holdingClient = nullptr;
    }

    void Hold(bool on)
    {
        held = on;
        if (held)
            return;
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            Q_EMIT socket->readyRead();
    }

    void Drop()
    {
        clients.clear();
        filler = nullptr;
        StopListening();
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
        qDeleteAll(findChildren<QTcpSocket *>());
    }

private:
    // The client's side goes, without a word to the server's.
    void Cut(QTcpSocket *client)
    {
        clients.removeOne(client);
        client->disconnect();
        client->abort();
        client->deleteLater();
    }

    void Accept()
    {
        while (QTcpSocket *client = server->nextPendingConnection()) {
            client->setParent(this);
            clients << client;
            ++taken;
            // One greeted late has a silence of its own, whatever holds the others.
            if (lateGreeting > 0)
                client->setProperty(greetAt, QDateTime::currentMSecsSinceEpoch() + lateGreeting);
            else if (silent || held)
                continue;
            auto *upstream = new QTcpSocket(this);
            Pipe(client, upstream, true);
            Pipe(upstream, client, false);
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, upstream, [this, upstream] {
                if (!keepServers)
                    upstream->disconnectFromHost();
            });
            upstream->connectToHost(QHostAddress::LocalHost, quint16(serverPort));
        }
    }

    // Bytes from one side go to the other once that one is connected; the clients' are rewritten.
    // A statement reaches the relay in one piece: it is sent at once, and is short.
    void Pipe(QTcpSocket *from, QTcpSocket *to, bool fromClient)
    {
        const auto forward = [this, from, to, fromClient] {
            QTcpSocket *client = fromClient ? from : to;
            if ((held && !client->property(greetAt).isValid()) || to->state() != QAbstractSocket::ConnectedState)
                return;
            if (!fromClient && Late(client, [from, to] { Q_EMIT from->readyRead(); }))
                return;
            QByteArray bytes = from->readAll();
            if (client->property(mute).toBool()) {
                if (fromClient)
                    to->write(bytes);
                return;
            }
            // A statement, not the greeting's answer: the first of its packets opens its exchange.
            if (fromClient && client->property(greetAt).isValid() && bytes.size() > 3 && bytes.at(3) == 0) {
                client->setProperty(mute, true);
                ++unanswered;
            }
            if (!fromClient && to == losingClient) {
                losingClient = nullptr;
                Cut(to);
                return;
            }
            if (fromClient && !whenSent.isEmpty() && bytes.contains(whenSent)) {
                whenSent.clear();
                std::exchange(actWhenSent, nullptr)();
            }
            if (fromClient && !loseAnswerOf.isEmpty() && bytes.contains(loseAnswerOf)) {
                loseAnswerOf.clear();
                losingClient = from;
            }
            if (fromClient && !rewritten.isEmpty())
                bytes.replace(rewritten, replacement);
            to->write(bytes);
            if (fromClient && !holdAfter.isEmpty()) {
                if (holdingClient == from) {
                    holdAfter.clear();
                    holdingClient = nullptr;
                    to->flush();
                    held = true;
                } else if (bytes.contains(holdAfter)) {
                    holdingClient = from;
                }
            }
            if (fromClient && !cutOn.isEmpty() && bytes.contains(cutOn)) {
                cutOn.clear();
                to->flush();
                StopListening();
                CutClients();
            }
        };
        connect(from, &QTcpSocket::readyRead, to, forward);
        connect(to, &QTcpSocket::connected, from, forward);
    }

    // The greeting of a client that is greeted late is held back until its time: true, and done
    // called then, while it is not yet.
    bool Late(QTcpSocket *client, const std::function<void()> &done)
    {
        const QVariant at = client->property(greetAt);
        if (!at.isValid() || client->property(greeted).toBool())
            return false;
        const qint64 due = at.toLongLong() - QDateTime::currentMSecsSinceEpoch();
        if (due <= 0) {
            client->setProperty(greeted, true);
            return false;
        }
        if (!client->property(pending).toBool()) {
            client->setProperty(pending, true);
            QTimer::singleShot(due, client, done);
        }
        return true;
    }

    // Properties of a client's socket that is greeted late: when, whether it was, whether it is
    // waiting for it, and whether its statements go unanswered.
    static constexpr char greetAt[] = "relayGreetAt";
    static constexpr char greeted[] = "relayGreeted";
    static constexpr char pending[] = "relayGreetingPending";
    static constexpr char mute[] = "relayMute";

    const int serverPort;
    std::atomic<int> &taken;
    std::atomic<int> &unanswered;
    QTcpServer *server = nullptr;
    QTcpSocket *filler = nullptr;   // the one connection a listener that never takes has queued
    QList<QTcpSocket *> clients;
    QByteArray rewritten;
    QByteArray replacement;
    bool silent = false;
    int lateGreeting = 0;
    bool held = false;
    bool keepServers = false;
    QByteArray cutOn;
    QByteArray holdAfter;
    QTcpSocket *holdingClient = nullptr;   // sent holdAfter: its next statement is the last to pass
    QByteArray whenSent;
    std::function<void()> actWhenSent;
    QByteArray loseAnswerOf;
    QTcpSocket *losingClient = nullptr;    // sent loseAnswerOf: its answer is lost
};

TcpRelay::TcpRelay() : worker(new RelayWorker(Settings::DatabasePort(), taken, unanswered))
{
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
    Start();
}

TcpRelay::~TcpRelay()
{
    Stop();
    thread.quit();
    thread.wait();
}

void TcpRelay::Start()
{
    QMetaObject::invokeMethod(worker, [this] { port = worker->Listen(port); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::CutClients()
{
    QMetaObject::invokeMethod(worker, [this] { worker->CutClients(); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::Refuse()
{
    QMetaObject::invokeMethod(worker, [this] { worker->StopListening(); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::Rewrite(const QByteArray &sent, const QByteArray &instead)
{
    QMetaObject::invokeMethod(worker, [&] { worker->Rewrite(sent, instead); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::Silent(bool silent)
{
    QMetaObject::invokeMethod(worker, [&] { worker->Silent(silent); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::GreetLateThenSilent(int milliseconds)
{
    QMetaObject::invokeMethod(worker, [&] { worker->GreetLateThenSilent(milliseconds); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::CutOn(const QByteArray &sent)
{
    QMetaObject::invokeMethod(worker, [&] { worker->CutOn(sent); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::Hold(bool held)
{
    QMetaObject::invokeMethod(worker, [&] { worker->Hold(held); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::WhenSent(const QByteArray &sent, std::function<void()> act)
{
    QMetaObject::invokeMethod(worker, [&] { worker->WhenSent(sent, std::move(act)); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::LoseAnswerOf(const QByteArray &sent)
{
    QMetaObject::invokeMethod(worker, [&] { worker->LoseAnswerOf(sent); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::HoldAfter(const QByteArray &after)
{
    QMetaObject::invokeMethod(worker, [&] { worker->HoldAfter(after); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::NeverTake(bool never)
{
    QMetaObject::invokeMethod(worker, [&] { worker->NeverTake(never, port); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::KeepServers(bool kept)
{
    QMetaObject::invokeMethod(worker, [&] { worker->KeepServers(kept); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::Stop()
{
    QMetaObject::invokeMethod(worker, [this] { worker->Drop(); }, Qt::BlockingQueuedConnection);
}
