/*
 * Runs the picture batches of one product. In Add, each file is checked by ReadPicked, then looked
 * up through the caller's exists and confirmed when its name is taken. It is then written through
 * WriteOne, which wraps one QZProductImages write in QZChange::Attempt. A write that fails or is
 * refused ends the loop, while a name another client changed is collected and told once by
 * TellNotStored at the end. Delete runs the same loop without the file checks, and Export hands
 * each picture to QZFolderExport through QZActionFailure::Needed.
 */
#include "catalogue/QZPictureBatchUnit.h"

#include "catalogue/QZProductImagesUnit.h"
#include "catalogue/QZProductParent.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZFolderExportUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/ado/SqlStatement.h"
#include "platform/prompt/Prompt.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const QString confirmation = "Confirmation!";
// image_name holds this many latin1 characters.
constexpr int imageNameLength = 128;

const QString acceptedKinds = "Please choose a gif, jpg or bmp image file.";

// A file's kind as its extension tells it.
QString KindOf(const QString &name)
{
    // suffix is the text after the last dot: "shot.png" gives "a \"png\" file", and "shot" gives
    // the phrase for no extension.
    const QString extension = QFileInfo(name).suffix();
    return extension.isEmpty() ? QString("a file without an extension") : "a \"" + extension + "\" file";
}

// The picture file's bytes as they will be stored, or the reason it is refused.
struct PickedFile
{
    QString name;
    QByteArray bytes;
    QString refusal;
};

PickedFile ReadPicked(const QString &path)
{
    // The checks run in order (exists, name, kind, bytes), and the first that fails sets refusal
    // and returns, so the later ones never run.
    PickedFile picked{QZFile::GetFileName(path, true), {}, {}};
    if (!QFileInfo(path).isFile()) {
        picked.refusal = "File \"" + path + "\" do not exists.";
        return picked;
    }
    // The name must fit image_name: a 129-character name, or one that FitsLatin1 rejects, is
    // refused before the file is opened.
    if (picked.name.size() > imageNameLength || !FitsLatin1(picked.name)) {
        picked.refusal = "Image file name \"" + picked.name + "\" cannot be stored.\nPlease rename the file.";
        return picked;
    }
    if (!QZProductImages::IsAcceptedKind(picked.name)) {
        picked.refusal = "Image file \"" + picked.name + "\" is " + KindOf(picked.name)
                         + ", a kind of file that is not accepted.\n" + acceptedKinds;
        return picked;
    }
    // Read once: the limits apply to the bytes stored, whatever the file does meanwhile.
    const qint64 limit = mainConfig->maxImageFileSize;
    QFile file(path);
    // Reading one byte past the limit is enough to see a file that is too big without reading all
    // of it: with a limit of 512000, up to 512001 bytes are read and 512001 is refused. When open
    // fails, bytes stay empty and the open error is caught just below.
    if (file.open(QIODevice::ReadOnly))
        picked.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        picked.refusal = "File \"" + path + "\" cannot be read: " + file.errorString() + ".";
        return picked;
    }
    // Integer division rounds down, so a limit of 1500 bytes is shown as "1" KiloBytes.
    const QString kiloBytes = QString::number(limit / 1024);
    if (picked.bytes.size() > limit)
        picked.refusal = "Image file \"" + picked.name + "\" is bigger than \"" + kiloBytes
                         + "\" KiloBytes.\n\nPlease choose an image file smaller than \"" + kiloBytes + "\" KiloBytes.";
    else if (picked.bytes.isEmpty())
        picked.refusal = "Image file \"" + picked.name
                         + "\" is empty \"0\" Bytes.Please choose an image file bigger than \"0\" Bytes.";
    else if (QZProductImages::Decode(picked.bytes, picked.name).isNull())
        picked.refusal = "Image file \"" + picked.name + "\" cannot be read as a picture.\n" + acceptedKinds;
    return picked;
}

// Yes goes on, No skips this one, Cancel ends the batch.
Prompt::Answer AskToReplace(const QString &question)
{
    return Prompt::YesNoCancel(question, confirmation);
}

QString DeletedMeanwhile(const QString &name)
{
    return "Image \"" + name + "\" has been deleted meanwhile by another user.";
}

// What another client did to the name of a picture since it was looked at: this file was not stored.
QString NotStored(const QString &name, bool replacing)
{
    // replacing means the batch saw the name as taken, so a Replace that missed it means it was
    // deleted; otherwise Insert found it taken.
    if (replacing)
        return DeletedMeanwhile(name)
               + "\n\nYour file has not been stored: please add it again if you still want to store it.";
    return "Image \"" + name
           + "\" has been added meanwhile by another user.\n\nYour file has not been stored: please add it again if "
             "you want to replace that image.";
}

// One message for the files of a batch that were not stored, each named with its reason: a
// file's own message when it is the only one.
void TellNotStored(const QStringList &reasons)
{
    if (reasons.isEmpty())
        return;
    if (reasons.size() == 1) {
        QZActionFailure::Tell(reasons.first());
        return;
    }
    QStringList listed;
    for (const QString &reason : reasons)
        listed << QString(reason).replace("\n\n", "\n");
    QZActionFailure::Tell("These files have not been stored:\n\n" + listed.join("\n\n"));
}

// One picture written by write: none when the write failed or the product refused it (told; a
// refusal also marks refused), else whether the name was as the batch saw it.
std::optional<bool> WriteOne(const QString &scope, const QString &partly, bool &refused,
                             const std::function<bool()> &write)
{
    bool asSeen = false;
    // asSeen stays false unless write ran to the end inside Attempt.
    const QZChange::Outcome outcome = QZChange::Attempt(scope, partly, [&] { asSeen = write(); });
    // refused is overwritten on every call, and a refusal returns none, which ends the caller's
    // loop, so refused is true at the end only when the batch stopped on a refusal.
    refused = outcome == QZChange::Outcome::Refused;
    if (outcome != QZChange::Outcome::Written)
        return std::nullopt;
    return asSeen;
}

QZPictureBatch::Ended EndOf(bool refused)
{
    return refused ? QZPictureBatch::Ended::ProductRefused : QZPictureBatch::Ended::Done;
}
}

namespace QZPictureBatch
{
const QString unreadPictures = "The product's pictures";

void FillList(QZListView *list, const QZProductImages &images, int productId)
{
    // Cleared first so that a refill after a batch shows only the names read now.
    list->clear();
    for (const QString &name : images.Names(productId))
        list->AddRow({name});
}

Ended Add(const QZProductImages &images, int productId, const QStringList &paths, const QString &scope,
          const std::function<std::optional<bool>(const QString &)> &exists)
{
    // stored records whether any picture of this batch was written: only then does a failure carry
    // the partly message about what was already saved.
    bool stored = false, refused = false;
    QStringList notStored;
    for (const QString &path : paths) {
        const PickedFile picked = ReadPicked(path);
        if (!picked.refusal.isEmpty()) {
            notStored << picked.refusal;
            continue;
        }
        const std::optional<bool> looked = exists(picked.name);
        // exists answers none after telling the user itself; the reasons gathered so far are still
        // told after the loop.
        if (!looked)
            break;
        const bool known = *looked;
        // known chooses Replace over Insert and picks which NotStored message a lost race gives.
        if (known) {
            const Prompt::Answer answer = AskToReplace(
                "Image \"" + picked.name + "\" already exists in database.\nDo you want to replaced it?");
            if (answer == Prompt::Answer::Cancel)
                break;
            // No, or any answer other than Yes and Cancel, skips this file and leaves its picture
            // as it is.
            if (answer != Prompt::Answer::Yes)
                continue;
        }
        const QString partly = "The pictures added before \"" + picked.name + "\" have been saved.\n\nPlease add \""
                               + picked.name + "\" and the pictures after it again.";
        const std::optional<bool> asSeen = WriteOne(scope, stored ? partly : QString(), refused, [&] {
            return known ? images.Replace(productId, picked.name, picked.bytes)
                         : images.Insert(productId, picked.name, picked.bytes);
        });
        // No answer means the write failed or was refused, as already told, so the batch ends.
        if (!asSeen)
            break;
        // False means the name changed after exists looked: the reason is kept and the batch goes
        // on.
        if (!*asSeen) {
            notStored << NotStored(picked.name, known);
            continue;
        }
        stored = true;
    }
    TellNotStored(notStored);
    return EndOf(refused);
}

bool Export(const QZProductImages &images, int productId, const QStringList &names, const QZBrowseDialog &folders)
{
    // Every refusal by the user or by the input returns true; false is kept for a picture that
    // could not be read or written.
    if (productId == 0) {
        Prompt::ShowMessage("Please select a product.");
        return true;
    }
    if (names.isEmpty()) {
        Prompt::ShowMessage("Please select at least one row from list.");
        return true;
    }
    const QString chosen = folders.Execute();
    // An empty answer from the dialog ends the export without a message.
    if (chosen.isEmpty())
        return true;
    // A choice made only of spaces trims to empty and is told as invalid.
    const QString folder = QZString::Trim(chosen);
    if (folder.isEmpty()) {
        Prompt::ShowMessage("Please choose a valid directory.");
        return true;
    }
    const QZFolderExport exporter(folder, "image", [](const QString &target) {
        return "This file \"" + target + "\" already exists.\nDo you want to replaced it?";
    });
    for (const QString &name : names) {
        // Needed gives no step when the read failed (told under unreadPictures). That, like
        // Failed, returns false, while Stopped only ends the loop and still returns true.
        const auto step = QZActionFailure::Needed("QZPictureBatch::Export", unreadPictures, [&] {
            return exporter.Write(name, [&] { return images.Read(productId, name); });
        });
        if (!step || *step == QZFolderExport::Step::Failed)
            return false;
        if (*step == QZFolderExport::Step::Stopped)
            break;
    }
    return true;
}

Ended Delete(const QZProductImages &images, int productId, const QStringList &names, const QString &scope)
{
    // Any answer but Yes returns Declined before anything is written.
    if (Prompt::YesNo("Do you want to delete the images?", confirmation) != Prompt::Answer::Yes)
        return Ended::Declined;
    bool deleted = false, refused = false;
    for (const QString &name : names) {
        const QString partly = "The pictures before \"" + name + "\" have been deleted.\n\nPlease delete \"" + name
                               + "\" and the pictures after it again.";
        const std::optional<bool> asSeen =
            WriteOne(scope, deleted ? partly : QString(), refused, [&] { return images.Delete(productId, name); });
        if (!asSeen)
            break;
        // Unlike Add, a name already gone is told at once instead of being gathered into one
        // message.
        if (!*asSeen) {
            QZActionFailure::Tell(DeletedMeanwhile(name));
            continue;
        }
        deleted = true;
    }
    return EndOf(refused);
}
}
