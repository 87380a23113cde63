/*
 * Reads and writes the program's registry key through RegistryKey. SetReadOnly changes the
 * permissions of the key's folder and files, so the registry can be made read-only or writable
 * again.
 */
#include "tests/support/TestRegistry.h"

#include "platform/registry/RegistryKey.h"

#include <QDir>
#include <QFile>

namespace TestRegistry
{
void Store(const QString &name, const QVariant &value)
{
    RegistryKey key;
    if (!key.Open(ProgramKey::Path, RegistryKey::Access::ReadWrite, true))
        qFatal("cannot create the program's registry key");
    // Only an Int variant is written as an integer; any other type, even a qlonglong, is stored as
    // its text.
    if (value.typeId() == QMetaType::Int)
        key.WriteInteger(name, value.toInt());
    else
        key.WriteString(name, value.toString());
}

void SetReadOnly(bool readOnly)
{
    const QString folder = RegistryKey::FolderOf(ProgramKey::Path);
    const QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions traverse = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Read-only keeps everyone's read bits and the folder's traverse bits but removes every write
    // bit; writable gives back only the owner's.
    const QFile::Permissions write = readOnly ? QFile::Permissions() : QFile::Permissions(QFile::WriteOwner);
    for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(folder + "/" + file, read | write);
    QFile::setPermissions(folder, read | traverse | write);
}

std::optional<int> FirstStart()
{
    RegistryKey key;
    if (!key.Open(ProgramKey::Path, RegistryKey::Access::ReadOnly, false))
        return std::nullopt;
    try {
        // A missing value throws, and the exception becomes an empty result.
        return key.ReadInteger(ProgramKey::FirstStart);
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}
}
