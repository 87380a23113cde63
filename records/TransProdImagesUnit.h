#pragma once

#include "catalogue/QZPictureBatchUnit.h"
#include "catalogue/QZProductImagesUnit.h"

#include <QDialog>

#include <optional>

class QAction;
class QMenu;
class QSplitter;
class QZImage;
class QZListView;

// The pictures of one product outside the Products page: of a live product shown on the
// Transactions tab (mode 0, product_images) or of a finalized transaction's product (mode 1,
// trans_product_images). The same operations as the Products page, with the main window's
// picture and folder choosers. In mode 0 pictures are added and deleted only for the user's own
// or a public product, as stored at that moment; mode 1 tests no owner.
class TTransProdImagesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTransProdImagesForm(QWidget *parent = nullptr);

    // Shows the dialog modally for the product in mode 0 or 1 and returns when it closes;
    // another mode shows nothing. shownName: the product's name as the window that offered it
    // shows it, which names it when a finalized transaction's copy can no longer be changed.
    void QZShowModal(int productId, int mode, const QString &shownName = QString());

    // The stored default picture (product 0 of product_images), in both modes.
    void SetDefaultProductImage();
    void FillProdImgList();
    // The product has a picture of that name. None when the pictures could not be read: the
    // user was told.
    std::optional<bool> ImageExistsInDB(const QString &name);
    void SetProdImg(const QString &name);
    void AddProductImage();
    // False when a picture could not be read or written (told): the dialog then stays open.
    bool SaveImagesFromList();
    void DeleteProdImg();

    // Every way of closing ends here: back to no product, an empty list and the default picture.
    void done(int result) override;

    // The product shown and the mode; 0 and 0 while closed.
    int productId = 0;
    int mode = 0;

    QZListView *ListView1;
    QSplitter *Splitter1;
    QZImage *Image1;
    QMenu *PopupMenu1;
    QAction *AddImages1, *SaveImages1, *Separator1, *DeleteImages1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The product may be changed: one is chosen, and in mode 0 it is the user's own or public;
    // else the refusal, or the failure to read it, was told.
    bool MayChange();
    // The list after a batch that wrote; after a refusal of the product the windows behind read
    // it again too.
    void ShowPicturesAfter(QZPictureBatch::Ended ended);

    // The pictures of the mode shown; none while closed.
    std::optional<QZProductImages> images;
};

extern TTransProdImagesForm *TransProdImagesForm;
