/*
 * Writes one stored file into the chosen folder on each Write call. The stored name is reduced to
 * a bare name, and an existing file is replaced only after a Yes from the user. The content is
 * fetched only after that, and QSaveFile writes it. Each outcome maps to a Step that tells the
 * caller whether to go on or stop.
 */
#include "foundation/QZFolderExportUnit.h"

#include "foundation/QZFileUnit.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QZFolderExport::QZFolderExport(const QString &folder_, const QString &kind_,
                               std::function<QString(const QString &)> question_)
    : folder(folder_), kind(kind_), question(std::move(question_))
{
}

QZFolderExport::Step QZFolderExport::Write(const QString &storedName,
                                           const std::function<std::optional<QByteArray>()> &content) const
{
    QString bare;
    try {
        bare = QZFile::BareFileName(storedName);
    } catch (const std::exception &) {
        // BareFileName's exception becomes a message and Skipped, so one unusable name does not
        // end the export.
        Prompt::ShowMessage("The " + kind + " name \"" + storedName + "\" cannot be used as a file name.");
        return Step::Skipped;
    }
    const QString target = QDir(folder).filePath(bare);
    if (QFileInfo::exists(target)) {
        const Prompt::Answer answer = Prompt::YesNoCancel(question(target), "Confirmation!");
        if (answer == Prompt::Answer::Cancel)
            return Step::Stopped;
        // No, or any other answer that is not Yes, skips only this file.
        if (answer != Prompt::Answer::Yes)
            return Step::Skipped;
    }
    // Read after the question: what was deleted meanwhile is not written as an empty file.
    const std::optional<QByteArray> bytes = content();
    if (!bytes) {
        Prompt::ShowMessage("The " + kind + " \"" + storedName + "\" is no longer in the database: \"" + target
                            + "\" was not written.");
        return Step::Skipped;
    }
    // Written beside the target and put in its place only when whole.
    QSaveFile file(target);
    // Any of the three steps can fail; errorString then gives QSaveFile's reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        Prompt::ShowMessage("Cannot write \"" + target + "\".\n\n" + file.errorString());
        return Step::Failed;
    }
    return Step::Written;
}
