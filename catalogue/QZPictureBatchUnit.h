#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QZBrowseDialog;
class QZListView;
class QZProductImages;

// What the Products page and the product images dialog do alike with the pictures of one
// product: each runs its own checks first, then hands the batch here. Messages and questions
// go through the prompt layer; a failed write is told (QZChange::Write: after pictures of
// the batch were written, with what was saved and what to do) and ends the batch, as does a
// product that may no longer take pictures (QZProductParent: told by its refusal alone). A
// name that another client added or deleted since it was looked at is told, that picture is
// left as it is and the batch goes on. Each picture is one statement under its locks; the batch
// done again completes one that stopped, so the list shown is read again after a batch whatever
// its end.
namespace QZPictureBatch
{
// What a failed look-up of a name among the product's pictures could not read.
extern const QString unreadPictures;

// How a batch that writes ended.
enum class Ended {
    Declined,       // the user did not confirm: nothing was written
    Done,           // every picture written, skipped or failed as told
    ProductRefused, // the product may no longer take pictures: it is gone or its pair is being finalized
};

// The list shows the product's image names, by name.
void FillList(QZListView *list, const QZProductImages &images, int productId);

// Stores the picture files at paths under their file names: a file that is missing, unreadable,
// too large, empty, badly named or not decoded as its extension says is refused and skipped; a
// name the product already has (exists answers) is replaced after a Yes, skipped after a No, and
// Cancel ends the batch, as does a name that exists could not look up (none: it told the user).
// The files refused, and those another client's change kept from being stored, are told at the
// end of the batch, whatever its end, each with its reason, in one message. scope names the
// operation in the log.
Ended Add(const QZProductImages &images, int productId, const QStringList &paths, const QString &scope,
         const std::function<std::optional<bool>(const QString &)> &exists);

// Writes the named pictures into the folder the user picks with folders, each under its bare
// name, asking before a file is replaced (QZFolderExport). Refuses product 0 ("Please select a
// product.") and an empty selection first. False when a picture could not be read or a file not
// written (told); it ends the batch.
bool Export(const QZProductImages &images, int productId, const QStringList &names, const QZBrowseDialog &folders);

// After the user confirms, deletes the named pictures.
Ended Delete(const QZProductImages &images, int productId, const QStringList &names, const QString &scope);
}
