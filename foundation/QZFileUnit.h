#pragma once

#include <QByteArray>
#include <QString>

// File tests, names and whole-file reads and writes. All operations are static.
// The input checks throw EQZFile (code 1) to the caller; other failures are logged and give
// the failure value ("0" for a text). The path "0" counts as an empty path.
class QZFile
{
public:
    static bool IsFile(const QString &path);
    // ".doc" with the dot, else "doc"; empty when the name has no extension.
    static QString GetExtention(const QString &path, bool withDot);
    // The name after the last "/"; without the extension, only the final one is removed.
    static QString GetFileName(const QString &path, bool withExtension);
    static QString GetExecutableName(bool withExtension);
    static qint64 GetFileSize(const QString &path);
    // Exactly the file's bytes; a null array when reading fails.
    static QByteArray GetFileContentA(const QString &path);
    // Replaces the file's content; false when not every byte could be written.
    static bool WriteFileContent(const QString &path, const QByteArray &content);

    // A file name read from the database reduced to a bare name (what follows the last "/"
    // or "\"), safe to join to a folder. Throws EQZFile (code 1) for an empty name, ".", ".."
    // or a name holding a NUL.
    static QString BareFileName(const QString &name);
};
