/*
 * Maps "\"-separated key paths onto folders under the registry root. Each key keeps its values in
 * one INI file inside its folder. Open checks the file permissions up front, so that a key it
 * opens can be read, and also written when asked. Reads and writes then go through the QSettings
 * it holds until Close or the next Open.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const char *const valuesFileName = ".values.ini";

// Whether this process, with its effective ids, may access the path in that way.
bool Permitted(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}
}

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() = default;

QString RegistryKey::FolderOf(const QString &path)
{
    // For example, "SOFTWARE\Velmora" becomes RegistryRoot()/SOFTWARE/Velmora. Empty, ".", ".."
    // and slash-containing parts are refused so a key stays inside the root.
    const QStringList parts = path.split('\\');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == "." || part == ".." || part.contains('/'))
            throw ERegistryException("\"" + path + "\" is not a key name.");
    }
    return Settings::RegistryRoot() + "/" + parts.join('/');
}

bool RegistryKey::Open(const QString &path, Access access, bool create)
{
    // Closing first means a failed Open leaves the key closed rather than on the earlier key.
    Close();
    const QString folder = FolderOf(path);
    // With create, mkpath also makes every missing parent folder.
    if (!QFileInfo(folder).isDir() && !(create && QDir().mkpath(folder)))
        return false;

    const QString file = folder + "/" + valuesFileName;
    const bool fileExists = QFileInfo::exists(file);
    // A missing values file is allowed: reads then find no values.
    if (!Permitted(folder, R_OK | X_OK) || (fileExists && !Permitted(file, R_OK)))
        return false;
    // Writing replaces the values file beside a lock file: both need the folder.
    if (access == Access::ReadWrite && (!Permitted(folder, W_OK) || (fileExists && !Permitted(file, W_OK))))
        return false;

    values = std::make_unique<QSettings>(file, QSettings::IniFormat);
    writable = access == Access::ReadWrite;
    return true;
}

void RegistryKey::Close()
{
    values.reset();
    writable = false;
}

bool RegistryKey::IsOpen() const
{
    return values != nullptr;
}

QVariant RegistryKey::ReadValue(const QString &name) const
{
    if (!values)
        throw ERegistryException("The key is not open.");
    // An invalid QVariant is how QSettings reports a missing name.
    const QVariant value = values->value(name);
    if (!value.isValid())
        throw ERegistryException("The value '" + name + "' does not exist.");
    return value;
}

int RegistryKey::ReadInteger(const QString &name) const
{
    bool ok = false;
    // Values are read as text and then parsed: "42" gives 42, while "4.2" or "abc" throws.
    const int value = ReadValue(name).toString().toInt(&ok);
    if (!ok)
        throw ERegistryException("The value '" + name + "' is not an integer.");
    return value;
}

QString RegistryKey::ReadString(const QString &name) const
{
    return ReadValue(name).toString();
}

void RegistryKey::WriteValue(const QString &name, const QVariant &value)
{
    if (!values || !writable)
        throw ERegistryException("The key is not open for writing.");
    values->setValue(name, value);
    // Syncing after each write puts the value on disk at once, so status() reports this write.
    values->sync();
    if (values->status() != QSettings::NoError)
        throw ERegistryException("Unable to write the value '" + name + "'.");
}

void RegistryKey::WriteInteger(const QString &name, int value)
{
    WriteValue(name, value);
}

void RegistryKey::WriteString(const QString &name, const QString &value)
{
    WriteValue(name, value);
}
