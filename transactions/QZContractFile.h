#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The temporary file a contract document is opened or printed from: "~tmp~" + day number +
// "~" + time of day + "~" + the stored name reduced to a bare file name. The day number counts
// from 30 December 1899, the time of day is its fraction of a day in the general format.
namespace QZContractFile
{
QString Name(const QDateTime &moment, const QString &storedName);
// Creates the file of this moment in folder, never opening an existing file or link: a name
// already present takes the next millisecond. Readable by the owner only, written in one step.
// The file name; raises EQZFile when the file cannot be made or written.
QString Create(const QString &folder, const QString &storedName, const QByteArray &content);
}
