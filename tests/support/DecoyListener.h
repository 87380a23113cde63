#pragma once

#include <QString>
#include <QTcpServer>

// A listener on a loopback port of its own, which no program may reach: a server address that
// smuggles pairs into the connection string points the connection here, as root.
class DecoyListener
{
public:
    DecoyListener();

    // "127.0.0.1;PORT=<this port>;USER=root;PASSWORD=", as a configuration file might hold it.
    QString InjectedAddress() const;
    // True when anything has connected so far.
    bool Reached();

private:
    QTcpServer server;
};
