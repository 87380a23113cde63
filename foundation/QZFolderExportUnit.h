#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Stored files written one by one into a folder the user chose, each under its bare name, with
// the user told about every file that is not written. kind names the files in the messages
// ("image", "contract").
class QZFolderExport
{
public:
    enum class Step { Written, Skipped, Stopped, Failed };

    // question(target) is asked (Yes/No/Cancel, "Confirmation!") before a file is replaced.
    QZFolderExport(const QString &folder, const QString &kind, std::function<QString(const QString &)> question);

    // One stored file: a name that is no file name, or content that is gone (none) by the time
    // it is read, is told and Skipped; No to the question Skipped, Cancel Stopped; a write that
    // fails is told with the file and the reason and leaves an existing file as it was (Failed).
    Step Write(const QString &storedName, const std::function<std::optional<QByteArray>()> &content) const;

private:
    QString folder;
    QString kind;
    std::function<QString(const QString &)> question;
};
