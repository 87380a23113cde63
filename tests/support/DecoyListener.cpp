#include "tests/support/DecoyListener.h"

#include <QtTest>

DecoyListener::DecoyListener()
{
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on a loopback port: %s", qPrintable(server.errorString()));
}

QString DecoyListener::InjectedAddress() const
{
    return "127.0.0.1;PORT=" + QString::number(server.serverPort()) + ";USER=root;PASSWORD=";
}

bool DecoyListener::Reached()
{
    // A connection made earlier waits in the backlog: no waiting is needed to see it.
    return server.hasPendingConnections() || server.waitForNewConnection(0);
}
