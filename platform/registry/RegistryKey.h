#pragma once

#include "platform/errors/Exception.h"

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// A value that is missing, not of the type asked for, or cannot be written.
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// The key of the system, shared by both programs, and its value that records a finished setup.
namespace ProgramKey
{
inline constexpr char Path[] = "SOFTWARE\\Velmora\\Redezirivu Domusterra";
inline constexpr char FirstStart[] = "FirstStart";
}

// A key of the registry store. The store is a folder (Settings::RegistryRoot()) holding one
// folder per key, nested as the "\"-separated parts of the key's path; a key's values are
// kept in an INI file inside its folder. Who may read or write a key is decided by the file
// permissions of its folder and values file.
class RegistryKey
{
public:
    enum class Access { ReadOnly, ReadWrite };

    RegistryKey();
    ~RegistryKey();
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    // False when the key is missing (and not to be created), cannot be created, or the access
    // asked for is not granted. Raises ERegistryException for a path that names no key.
    bool Open(const QString &path, Access access, bool create);
    void Close();
    bool IsOpen() const;

    // Raise ERegistryException when the key is not open, the value is missing, or (for an
    // integer) its text is not an integer.
    int ReadInteger(const QString &name) const;
    QString ReadString(const QString &name) const;

    // Raise ERegistryException when the key is not open for writing or the file cannot be written.
    void WriteInteger(const QString &name, int value);
    void WriteString(const QString &name, const QString &value);

    // The folder that stands for the key at path.
    static QString FolderOf(const QString &path);

private:
    QVariant ReadValue(const QString &name) const;
    void WriteValue(const QString &name, const QVariant &value);

    std::unique_ptr<QSettings> values;
    bool writable = false;
};
