#pragma once

#include <QString>
#include <QStringList>

// The kinds of document the contracts keep: those the Contracts tab's open dialog offers. Any
// other kind (a desktop entry, a script) could be run by the desktop's handler, so none is
// stored, opened or printed.
namespace ContractKinds
{
// In the order of the open dialog.
const QStringList &Known();
// The file name's extension in lower case: its last suffix when that is made of letters and
// digits only; else empty.
QString KindOf(const QString &fileName);
bool IsKnown(const QString &fileName);
// Why a file of another kind is refused, naming its kind and the known ones.
QString Refusal(const QString &fileName);
}
