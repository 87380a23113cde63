/*
 * Runs the dialog that lists, shows, adds, exports and deletes the pictures of one product.
 * QZShowModal picks the picture store for the mode, sets productId and mode and opens the dialog.
 * Its first non-spontaneous show then puts up the default picture and fills the list, and done
 * clears all of that again. Choosing a row shows that row's picture, and the context menu's
 * entries run the batch operations, each inside a guard named after the method. Adding and
 * deleting first pass MayChange, and a batch that wrote is followed by a fresh read of the list.
 */
#include "records/TransProdImagesUnit.h"

#include "catalogue/QZPictureBatchUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "platform/errors/Exception.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "records/QZProductEditingUnit.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

// Starts null; nothing in this file sets it.
TTransProdImagesForm *TransProdImagesForm = nullptr;

namespace
{
// Prefix of every guard name here, so a run is named like "TTransProdImagesForm::SetProdImg".
const QString scope = "TTransProdImagesForm::";
// The picture of the row chosen: one that is gone, or does not decode, shows nothing.
const QZPageFill::Row shownPicture{"The picture", QString()};
}

TTransProdImagesForm::TTransProdImagesForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "TransProdImagesForm", "Product Images");
    ListView1 = new QZListView("ListView1", {{"Images", 180}}, true);
    ListView1->setMinimumWidth(70);
    Image1 = new QZImage("Image1");
    Splitter1 = new QSplitter;
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(ListView1);
    Splitter1->addWidget(Image1);
    // Only the picture side grows when the dialog widens; the list keeps its width.
    Splitter1->setStretchFactor(1, 1);
    // 200 plus 392 is 592, the start width given below, so the split fills the dialog.
    Splitter1->setSizes({200, 392});

    using namespace QZPictures;
    // The icons come from the main window's list, so MainForm must exist before this dialog is
    // made.
    const QZImageList *pictures = MainForm->PopupMenuImageList;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const auto entry = [this](const QString &name, const QString &caption, const QIcon &icon) {
        QAction *action = PopupMenu1->addAction(icon, caption);
        action->setObjectName(name);
        return action;
    };
    AddImages1 = entry("AddImages1", "Add Images", pictures->Icon(MenuImages));
    SaveImages1 = entry("SaveImages1", "Save Images", pictures->Icon(MenuSave));
    // A disabled action drawn as underscores stands in for the separator, so clicking it does
    // nothing.
    Separator1 = entry("Separator1", "____________", QIcon());
    Separator1->setEnabled(false);
    DeleteImages1 = entry("DeleteImages1", "Delete Images", pictures->Icon(MenuDelete));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives the point in viewport coordinates; popup needs it on the screen.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(point)); });

    // The first column holds the picture's name, which SetProdImg looks up for the current
    // product.
    connect(ListView1, &QZListView::RowChosen, this, [this](QTreeWidgetItem *row) {
        QZGuard::RunVoid(scope + "ListView1SelectItem", [this, row] { SetProdImg(row->text(0)); });
    });
    connect(AddImages1, &QAction::triggered, this, &TTransProdImagesForm::AddProductImage);
    connect(DeleteImages1, &QAction::triggered, this, &TTransProdImagesForm::DeleteProdImg);
    connect(SaveImages1, &QAction::triggered, this, [this] {
        // The dialog closes only when the export returned true; reject still passes through done,
        // which resets everything.
        if (SaveImagesFromList())
            QZGuard::RunVoid(scope + "SaveImages1Click", [this] { reject(); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    // Starts at 592 by 396.
    WindowFit::StartSize(*this, QSize(592, 396));
}

void TTransProdImagesForm::QZShowModal(int id, int showMode, const QString &shownName)
{
    QZGuard::RunVoid(scope + "QZShowModal", [this, id, showMode, &shownName] {
        // An unknown mode gives no store; the throw ends the guarded run before exec, so no dialog
        // appears.
        images = QZProductImages::ForMode(showMode, shownName);
        if (!images)
            throw Exception(QString("There is no mode %1.").arg(showMode));
        // These are set before exec because the show that exec starts fills the list from
        // productId and images.
        productId = id;
        mode = showMode;
        exec();
    });
}

void TTransProdImagesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show sent by the window system, such as a restore, keeps the list and the picture as they
    // are.
    if (event->spontaneous())
        return;
    QZGuard::RunVoid(scope + "FormShow", [this] {
        // The default picture goes up first, so something is in sight until a row is chosen.
        SetDefaultProductImage();
        FillProdImgList();
    });
}

void TTransProdImagesForm::done(int result)
{
    // The reset runs before QDialog::done, so every way of closing leaves the same empty state.
    QZGuard::RunVoid(scope + "FormClose", [this] {
        mode = 0;
        productId = 0;
        images.reset();
        ListView1->clear();
        SetDefaultProductImage();
    });
    QDialog::done(result);
}

void TTransProdImagesForm::SetDefaultProductImage()
{
    QZGuard::RunVoid(scope + "SetDefaultProductImage", [this] {
        const QPixmap picture = QZProductImages::StoredDefaultPicture();
        // A null picture, none stored or one that does not decode, leaves whatever is shown.
        if (!picture.isNull())
            Image1->SetPicture(picture);
    });
}

void TTransProdImagesForm::FillProdImgList()
{
    QZListRead::Fill(scope + "FillProdImgList", QZPictureBatch::unreadPictures, ListView1, [this] {
        // With no store the list is left untouched.
        if (images)
            QZPictureBatch::FillList(ListView1, *images, productId);
    });
}

std::optional<bool> TTransProdImagesForm::ImageExistsInDB(const QString &name)
{
    // With no store every name counts as present.
    return QZActionFailure::Needed(scope + "ImageExistsInDB", QZPictureBatch::unreadPictures,
                                   [this, &name] { return !images || images->Exists(productId, name); });
}

void TTransProdImagesForm::SetProdImg(const QString &name)
{
    // No other row's picture stays in sight of the chosen one: one that could not be read leaves
    // nothing there to look unread.
    QZPageFill::Fill(
        scope + "SetProdImg", shownPicture, {}, [this] { Image1->SetPicture(QPixmap()); }, [this, &name] {
            // Without a store the picture stays as it is and the fill still counts as done.
            if (images)
                Image1->SetPicture(images->Picture(productId, name));
            return true;
        });
}

bool TTransProdImagesForm::MayChange()
{
    // Either closed state is refused with the prompt before any owner test.
    if (productId == 0 || !images) {
        Prompt::ShowMessage("Please select a product.");
        return false;
    }
    return QZProductEditing::MayChange(productId, mode);
}

void TTransProdImagesForm::AddProductImage()
{
    QZGuard::RunVoid(
        scope + "AddProductImage",
        [this] {
            if (!MayChange())
                return;
            // An empty list means the chooser was cancelled, and nothing is added.
            const QStringList paths = MainForm->OpenPictureDialog1->Execute();
            if (paths.isEmpty())
                return;
            // Each name is first tested through ImageExistsInDB.
            const QZPictureBatch::Ended ended =
                QZPictureBatch::Add(*images, productId, paths, scope + "AddProductImage",
                                    [this](const QString &name) { return ImageExistsInDB(name); });
            ShowPicturesAfter(ended);
        },
        " :: Exception");
}

bool TTransProdImagesForm::SaveImagesFromList()
{
    return QZGuard::Run(scope + "SaveImagesFromList", false, [this] {
        // Closed, the product is 0 and refused before any picture is read.
        return QZPictureBatch::Export(images.value_or(QZProductImages()), productId, ListView1->SelectedCaptions(),
                                      *MainForm->dcBrowseDialog1);
    });
}

void TTransProdImagesForm::DeleteProdImg()
{
    QZGuard::RunVoid(scope + "DeleteProdImg", [this] {
        if (!MayChange())
            return;
        const QZPictureBatch::Ended ended =
            QZPictureBatch::Delete(*images, productId, ListView1->SelectedCaptions(), scope + "DeleteProdImg");
        // Declined means the user said no and nothing was written, so the list is not read again.
        if (ended != QZPictureBatch::Ended::Declined)
            ShowPicturesAfter(ended);
    });
}

void TTransProdImagesForm::ShowPicturesAfter(QZPictureBatch::Ended ended)
{
    // A batch done again completes one that stopped: the list is read again whatever its end.
    FillProdImgList();
    if (ended == QZPictureBatch::Ended::ProductRefused)
        QZProductEditing::ReadAgain(mode);
}
