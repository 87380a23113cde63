#include "tests/support/TcpRelay.h"

#include "platform/settings/Settings.h"

#include <QTcpServer>
#include <QTcpSocket>

class RelayWorker : public QObject
{
public:
    explicit RelayWorker(int port) : serverPort(port) {}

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
        for (QTcpSocket *client : std::as_const(clients)) {
            client->disconnect();
            client->abort();
            client->deleteLater();
        }
        clients.clear();
    }

    void StopListening() { server->close(); }

    void Drop()
    {
        clients.clear();
        StopListening();
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
        qDeleteAll(findChildren<QTcpSocket *>());
    }

private:
    void Accept()
    {
        while (QTcpSocket *client = server->nextPendingConnection()) {
            client->setParent(this);
            clients << client;
            auto *upstream = new QTcpSocket(this);
            Pipe(client, upstream);
            Pipe(upstream, client);
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
            upstream->connectToHost(QHostAddress::LocalHost, quint16(serverPort));
        }
    }

    // Bytes from one side go to the other once that one is connected.
    void Pipe(QTcpSocket *from, QTcpSocket *to)
    {
        const auto forward = [from, to] {
            if (to->state() == QAbstractSocket::ConnectedState)
                to->write(from->readAll());
        };
        connect(from, &QTcpSocket::readyRead, to, forward);
        connect(to, &QTcpSocket::connected, from, forward);
    }

    const int serverPort;
    QTcpServer *server = nullptr;
    QList<QTcpSocket *> clients;
};

TcpRelay::TcpRelay() : worker(new RelayWorker(Settings::DatabasePort()))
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

void TcpRelay::Stop()
{
    QMetaObject::invokeMethod(worker, [this] { worker->Drop(); }, Qt::BlockingQueuedConnection);
}
