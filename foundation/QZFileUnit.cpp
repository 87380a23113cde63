/*
 * File helpers that check a path before touching the disk, then do the work inside a QZGuard
 * block, so that a runtime failure is logged and becomes the failure value. The input checks
 * (RequirePath, RequireFile and Open) sit outside the guard and throw EQZFile straight to the
 * caller. Inside the guard, Fail throws the QFile error as an Exception, so it is logged with the
 * file's reason. Paths are trimmed before use.
 */
#include "foundation/QZFileUnit.h"

#include "foundation/EQZFileUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace
{
const char *const emptyPath = "Empty path string.";

QString Quoted(const QString &path)
{
    return "\"" + path + "\"";
}

void RequirePath(const QString &path)
{
    // "0" is the failure value of the text functions, so a path built from a failed call is
    // refused here.
    if (path == "0" || QZString::Trim(path).isEmpty())
        ThrowCoded<EQZFile>(1, emptyPath);
}

void RequireFile(const QString &path)
{
    RequirePath(path);
    if (!QZFile::IsFile(path))
        ThrowCoded<EQZFile>(1, Quoted(path) + " is not a file.");
}

void Open(QFile &file, QIODevice::OpenMode mode, const QString &path)
{
    if (!file.open(mode))
        ThrowCoded<EQZFile>(1, "Unable to open file " + Quoted(path));
}

QString NamePart(const QString &trimmedPath)
{
    // With no "/", lastIndexOf gives -1, so the whole path is the name.
    return trimmedPath.mid(trimmedPath.lastIndexOf('/') + 1);
}

QString ExtensionWithDot(const QString &trimmedPath)
{
    const QString name = NamePart(trimmedPath);
    const qsizetype dot = name.lastIndexOf('.');
    // Only the last dot counts: "a.tar.gz" gives ".gz".
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void Fail(const QFile &file)
{
    throw Exception(file.errorString());
}
}

bool QZFile::IsFile(const QString &path)
{
    RequirePath(path);
    return QZGuard::Run("QZFile::IsFile", false, [&] { return QFileInfo(QZString::Trim(path)).isFile(); });
}

QString QZFile::GetExtention(const QString &path, bool withDot)
{
    if (path.isEmpty())
        ThrowCoded<EQZFile>(1, emptyPath);
    return QZGuard::Run("QZFile::GetExtention", QString("0"), [&] {
        const QString extension = ExtensionWithDot(QZString::Trim(path));
        return withDot ? extension : QString(extension).remove('.');
    });
}

QString QZFile::GetFileName(const QString &path, bool withExtension)
{
    if (path.isEmpty())
        ThrowCoded<EQZFile>(1, emptyPath);
    return QZGuard::Run("QZFile::GetFileName", QString("0"), [&] {
        const QString trimmed = QZString::Trim(path);
        const QString name = NamePart(trimmed);
        // Removes as many characters as the extension has: "dir/a.tar.gz" gives "a.tar".
        return withExtension ? name : name.chopped(ExtensionWithDot(trimmed).size());
    });
}

QString QZFile::GetExecutableName(bool withExtension)
{
    return QZGuard::Run("QZFile::GetExecutableName", QString("0"),
                        [&] { return GetFileName(QCoreApplication::applicationFilePath(), withExtension); });
}

qint64 QZFile::GetFileSize(const QString &path)
{
    RequireFile(path);
    return QZGuard::Run("QZFile::GetFileSize", qint64(0), [&] {
        QFile file(QZString::Trim(path));
        // The file is opened to learn its size; an open that fails is logged and gives 0.
        if (!file.open(QIODevice::ReadOnly))
            Fail(file);
        return file.size();
    });
}

QByteArray QZFile::GetFileContentA(const QString &path)
{
    RequireFile(path);
    QByteArray content = QZGuard::Run("QZFile::GetFileContentA :: 1", QByteArray(), [&] {
        // Never null, so that an empty file is told apart from a failure.
        return QByteArray(GetFileSize(path), Qt::Uninitialized);
    });
    // The array is null only when the first guard failed, and that error is already logged.
    if (content.isNull())
        return content;
    QFile file(QZString::Trim(path));
    Open(file, QIODevice::ReadOnly, path);
    return QZGuard::Run("QZFile::GetFileContentA :: 2", QByteArray(), [&] {
        const qint64 read = file.read(content.data(), content.size());
        if (read < 0)
            Fail(file);
        // The read may return fewer bytes than the size found earlier, so the array is cut to what
        // was actually read.
        content.truncate(read);
        return content;
    });
}

bool QZFile::WriteFileContent(const QString &path, const QByteArray &content)
{
    RequirePath(path);
    QFile file(QZString::Trim(path));
    // Truncate empties an existing file first. A failed open throws to the caller, because it runs
    // outside the guard.
    Open(file, QIODevice::WriteOnly | QIODevice::Truncate, path);
    return QZGuard::Run("QZFile::WriteFileContent", false, [&] {
        // A short write or a failed flush goes through Fail, so it is logged with QFile's reason
        // and the call returns false.
        if (file.write(content) != content.size() || !file.flush())
            Fail(file);
        file.close();
        return true;
    });
}

QString QZFile::BareFileName(const QString &name)
{
    // Either separator counts, so "pics\cat.jpg" and "pics/cat.jpg" both give "cat.jpg".
    const QString bare = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    if (QZString::Trim(bare).isEmpty())
        ThrowCoded<EQZFile>(1, "Empty file name in " + Quoted(name) + ".");
    // NUL is checked in the whole name; "." and ".." are checked in the bare part, where they
    // would name the folder itself or its parent.
    if (bare == "." || bare == ".." || name.contains(QChar(u'\0')))
        ThrowCoded<EQZFile>(1, Quoted(name) + " is not a valid file name.");
    return bare;
}
