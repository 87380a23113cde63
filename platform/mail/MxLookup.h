#pragma once

#include <QString>
#include <QStringList>

namespace MxLookup
{
// The mail exchangers of a domain, best preference first, as the given name server (a host
// name or an address) tells them. Blocks, with user input held back, for at most
// timeoutSeconds. Throws ESocketError when the name server cannot be found or does not
// answer, Exception when the domain has no mail exchanger.
QStringList Exchangers(const QString &domain, const QString &nameServer, int timeoutSeconds);
}
