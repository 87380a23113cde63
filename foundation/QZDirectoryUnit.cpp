#include "foundation/QZDirectoryUnit.h"

#include "foundation/EQZFileUnit.h"
#include "foundation/QZGuard.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
QString WithSlash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// Creates the folder (one level) private to the user when it is missing, and makes an existing
// one private. A creation that fails is not reported; a folder that another user could have
// planted is refused.
void MakePrivateFolder(const QString &folder)
{
    // Without the trailing "/": with it, lstat would follow a link.
    QString bare = folder;
    while (bare.size() > 1 && bare.endsWith('/'))
        bare.chop(1);
    const QByteArray native = QFile::encodeName(bare);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return;
    if (S_ISLNK(info.st_mode))
        ThrowCoded<EQZFile>(1, "\"" + folder + "\" is a link, not a folder.");
    if (info.st_uid != ::geteuid())
        ThrowCoded<EQZFile>(1, "\"" + folder + "\" belongs to another user.");
    if (!S_ISDIR(info.st_mode))
        ThrowCoded<EQZFile>(1, "\"" + folder + "\" is not a folder.");
    // A folder made earlier, or by hand, may be open to others: close it as a new one would be.
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        ThrowCoded<EQZFile>(1, "\"" + folder + "\" is open to other users and could not be made private.");
}
}

QString QZDirectory::GetAppPath()
{
    return QZGuard::Run("QZDirectory::GetAppPath", QString("0"), [] { return Settings::ProgramFolder(); });
}

QString QZDirectory::GetSystemTempPath()
{
    return QZGuard::Run("QZDirectory::GetSystemTempPath", QString("0"), [] {
        for (const char *name : {"TEMP", "TMPDIR"}) {
            const QString value = qEnvironmentVariable(name);
            if (!value.isEmpty())
                return WithSlash(value);
        }
        return WithSlash(QDir::tempPath());
    });
}

QString QZDirectory::GetAppPathTemp(const QString &company, const QString &product)
{
    return QZGuard::Run("QZDirectory::GetAppPathTemp", QString("0"), [&] {
        const QString base = GetSystemTempPath();
        if (base == "0")
            ThrowCoded<EQZFile>(1, "No temporary folder.");
        const QString first = base + company + "/";
        const QString full = first + product + "/";
        MakePrivateFolder(first);
        MakePrivateFolder(full);
        return full;
    });
}
