/*
 * Counts this user's running processes by executable name through /proc. Each numeric entry is a
 * process folder. A folder is kept only when its owner matches the effective user id, and its exe
 * link is then read and cut down to a file name.
 */
#include "platform/process/ProcessList.h"

#include "platform/errors/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char *const deletedMark = " (deleted)";

// The file name of the process's executable; empty when the process is gone or not readable.
QString ExecutableName(const QString &processFolder)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so only the returned length is used.
    const ssize_t length = ::readlink(QFile::encodeName(processFolder + "/exe").constData(), buffer, sizeof buffer);
    // -1 when the process has ended since the listing, or when its link cannot be read.
    if (length <= 0)
        return QString();
    QString target = QFile::decodeName(QByteArray(buffer, length));
    // A program replaced on disk while it runs still counts under its name.
    if (target.endsWith(deletedMark))
        target.chop(qstrlen(deletedMark));
    return QFileInfo(target).fileName();
}
}

namespace ProcessList
{
int CountByExecutableName(const QString &fileName)
{
    const QDir proc("/proc");
    if (!proc.exists())
        throw Exception("The process list cannot be read: /proc is missing.");
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // An empty listing is treated as unreadable rather than as zero processes.
    if (entries.isEmpty())
        throw Exception("The process list cannot be read from /proc.");

    const uid_t user = ::geteuid();
    int count = 0;
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = proc.filePath(entry);
        struct stat info {};
        // A failed stat means the process ended after the listing; it is skipped.
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != user)
            continue;
        if (ExecutableName(folder) == fileName)
            ++count;
    }
    return count;
}
}
