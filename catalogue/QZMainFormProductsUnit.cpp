// The Products page of QZMainFormDomusterra: its product's row and node, and its pictures.

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZPictureBatchUnit.h"
#include "catalogue/QZProductImagesUnit.h"
#include "catalogue/QZProductParent.h"
#include "catalogue/QZProductsStore.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{
// This unit keeps its own copy of the label prefix, in its anonymous namespace.
const QString scope = "QZMainFormDomusterra::";
const QString selectProduct = "Please select a product.";

QString ProductName()
{
    // The name is trimmed, so "  Lamp " becomes "Lamp". A name that is empty after trimming is
    // refused by AddProduct and UpdateProduct.
    return QZString::Trim(MainForm->Edit15->text());
}

// The page's type, public flag and name as a row of productId for the logged-in user.
QZProductRow ProductFields(int productId, int categoryId)
{
    // The fields are, in order: id, agent (always the logged-in user), category, name, type and
    // public flag. qMax turns a negative radio index into type 0.
    return {productId, mainConfig->currentUserId, categoryId, ProductName(),
            qMax(0, MainForm->RadioGroup1->ItemIndex()), MainForm->CheckBox2->isChecked() ? 1 : 0};
}

// The name is free; else the clash is shown. False too when the names could not be read (told).
bool NameIsFree(const std::optional<bool> &taken, const QString &name)
{
    return QZChecks::NameIsFree(taken, QZParents::ProductNameTaken(name));
}

bool NameFits(const QString &name)
{
    // The name's length is checked against the products.product_name column type read from the
    // schema.
    return QZFieldCheck::Fits("Product Name", name, Schemator::QZSchema::ColumnType("products", "product_name"));
}

QZNodeFiller MainTreeFiller()
{
    return QZNodeFiller(*MainForm->MainTreeImageList);
}

// A change of the product's own row, made while the product may still take it.
QZChange::Outcome ChangeProduct(const QString &operation, int productId, const QZProductParent::Needs &needs,
                                const std::function<void(const QZProductParent::Product &)> &write)
{
    // The outcome separates Written, Refused and Failed, which is how UpdateProduct reacts to it.
    // The write runs with the product as stored, checked against needs.
    return QZChange::Attempt(scope + operation, QString(),
                             [&] { QZProductParent::Write(productId, needs, {}, write); });
}

// The pictures of the page's product, which only its agent changes.
QZProductImages PagePictures()
{
    return QZProductImages(QZProductImages::Live, QZProductParent::Rights::Agent);
}
}

std::optional<bool> QZMainFormDomusterra::IfProductExists(const QString &name, bool exclude)
{
    // With exclude set, the shown product's own id is passed so its current name is not counted as
    // a clash; otherwise 0 is passed.
    return QZActionFailure::Needed(scope + "IfProductExists", "The product names", [this, &name, exclude] {
        return QZProductsStore::NameExists(name, exclude ? ProductId : 0);
    });
}

void QZMainFormDomusterra::AddProduct()
{
    QZGuard::RunVoid(scope + "AddProduct", [this] {
        // The new product goes into the category shown on the Categories page.
        if (CategoryId == 0) {
            Prompt::ShowMessage("Please select a category where the product will be assigned.");
            return;
        }
        // Id 0 marks a new row; the real id comes back from QZPaths::AddProduct.
        const QZProductRow product = ProductFields(0, CategoryId);
        if (product.name.isEmpty()) {
            Prompt::ShowMessage("Please choose a \"Product Name\".");
            return;
        }
        // The cheap length check runs first; the name read follows only when the length fits.
        if (!NameFits(product.name) || !NameIsFree(IfProductExists(product.name, false), product.name))
            return;
        // The category's caption is taken from the tree before the write; it is empty if the
        // category has no node.
        const QString categoryName = NodeText(product.categoryId, "categories");
        int id = 0;
        if (!QZParents::Write(
                scope + "AddProduct", QString(),
                [&] { id = QZPaths::AddProduct(product, mainConfig->currentUserName, categoryName); },
                [this] { InitMainTree(); }))
            return;
        // ProductId is set before the node is added, so the page already belongs to the new row
        // when its node becomes current.
        ProductId = id;
        AddProductNode(id, product.categoryId, product.name, product.type);
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::AddProductNode(int productId, int categoryId, const QString &name, int type)
{
    QZGuard::RunVoid(scope + "AddProductNode", [=] {
        QZTreeView *tree = MainForm->TreeView1;
        // The product goes under the first categories node with that id. If none matches, no node
        // is added and nothing is reported.
        for (QTreeWidgetItem *parent : tree->Nodes()) {
            const QZNodeInfo info = QZTreeView::Info(parent);
            if (!info.IsTable("categories") || info.id != categoryId)
                continue;
            QTreeWidgetItem *node = MainTreeFiller().ProductNode(
                {productId, mainConfig->currentUserId, categoryId, name, type, 0});
            parent->addChild(node);
            tree->setCurrentItem(node);
            return;
        }
    });
}

void QZMainFormDomusterra::UpdateProduct()
{
    QZGuard::RunVoid(scope + "UpdateProduct", [this] {
        if (ProductId == 0) {
            Prompt::ShowMessage("Please select a product to be updated.");
            return;
        }
        const QZProductRow product = ProductFields(ProductId, 0);
        if (product.name.isEmpty()) {
            Prompt::ShowMessage("Please choose a \"Product Name\".");
            return;
        }
        // The assignment is checked first: a product that is no longer the user's is forgotten
        // before any name check.
        if (!CheckAssignedToAg(ProductId) || !NameFits(product.name)
            || !NameIsFree(IfProductExists(product.name, true), product.name))
            return;
        using QZProductParent::Product;
        // The write requires the product to be active and the user's own, and receives the row as
        // stored at the time of the write.
        const QZChange::Outcome outcome = ChangeProduct(
            "UpdateProduct", product.id, {QZProductParent::State::Active, QZProductParent::Rights::Agent},
            [&](const Product &stored) {
                // Retyping a product in a transaction would upset the roles of its pair.
                if (stored.inPair && stored.type != product.type)
                    throw EQZRefused(QZProductParent::typeInPairMessage);
                // The name is checked again inside the write, so a name taken since
                // IfProductExists is still caught.
                QZProductParent::NameFree(product.name, product.id);
                QZProductsStore::Update(product);
            });
        // The tree shows the product as the database holds it now, or no longer.
        if (outcome == QZChange::Outcome::Refused)
            InitMainTree();
        if (outcome != QZChange::Outcome::Written)
            return;
        UpdateProductNode(product.id, product.type, product.name);
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::UpdateProductNode(int productId, int type, const QString &name)
{
    QZGuard::RunVoid(scope + "UpdateProductNode", [=] {
        QZTreeView *tree = MainForm->TreeView1;
        for (QTreeWidgetItem *node : tree->Nodes()) {
            const QZNodeInfo info = QZTreeView::Info(node);
            // Only item nodes with the product's id are updated; the first match ends the walk.
            if (!info.IsTable("products") || info.isItem != 1 || info.id != productId)
                continue;
            node->setText(0, name);
            MainTreeFiller().SetProductType(node, type);
            // The updated node becomes the current item.
            tree->setCurrentItem(node);
            return;
        }
    });
}

void QZMainFormDomusterra::DeactivateProduct()
{
    QZGuard::RunVoid(scope + "DeactivateProduct", [this] {
        if (ProductId == 0) {
            Prompt::ShowMessage(selectProduct);
            return;
        }
        // A product whose node is missing from the tree is not written; only the page is emptied.
        QTreeWidgetItem *node = GetNodeById(ProductId, "products");
        if (node) {
            const int id = QZTreeView::Info(node).id;
            if (!CheckAssignedToAg(id))
                return;
            const QZChange::Outcome outcome = QZChange::Attempt(
                scope + "DeactivateProduct", QString(), [id] { QZProductsStore::SetActiveAsAgent(id, false); });
            // A refused change also leads to the node's deletion below, as the next comment
            // states.
            if (outcome == QZChange::Outcome::Failed)
                return;
            // Deactivated, or no longer the user's to change: gone from his tree either way.
            delete node;
        }
        EmptyProductsForm();
    });
}

void QZMainFormDomusterra::ShowProductDetails()
{
    QZGuard::RunVoid(scope + "ShowProductDetails", [this] {
        // ShownProductIsTheUsers has already reported any refusal, so nothing more is done here.
        if (ShownProductIsTheUsers())
            QZRecordsLink::Current().ShowProductDetails(ProductId, 0);
    });
}

void QZMainFormDomusterra::ShowOwnerDetails()
{
    QZGuard::RunVoid(scope + "ShowOwnerDetails", [this] {
        if (ShownProductIsTheUsers())
            QZRecordsLink::Current().ShowOwnerDetails(ProductId, 0);
    });
}

bool QZMainFormDomusterra::ShownProductIsTheUsers()
{
    // With no product shown, the user is asked to select one; otherwise the stored assignment is
    // checked.
    if (ProductId == 0) {
        Prompt::ShowMessage(selectProduct);
        return false;
    }
    return CheckAssignedToAg(ProductId);
}

void QZMainFormDomusterra::SetDefaultProductImage()
{
    QZGuard::RunVoid(scope + "SetDefaultProductImage", [] {
        const QPixmap picture = QZProductImages::DefaultPicture();
        // A null default leaves Image1 as it is; EmptyProductsForm clears it first for that case.
        if (!picture.isNull())
            MainForm->Image1->SetPicture(picture);
    });
}

void QZMainFormDomusterra::AddProductImage()
{
    QZGuard::RunVoid(
        scope + "AddProductImage",
        [this] {
            if (ProductId == 0) {
                Prompt::ShowMessage(selectProduct);
                return;
            }
            if (!CheckAssignedToAg(ProductId))
                return;
            // An empty list means the user cancelled the dialog.
            const QStringList paths = MainForm->OpenPictureDialog1->Execute();
            if (paths.isEmpty())
                return;
            const QZPictureBatch::Ended ended =
                QZPictureBatch::Add(PagePictures(), ProductId, paths, scope + "AddProductImage",
                                    [this](const QString &name) { return ImageExistsInDB(name); });
            ShowPicturesAfter(ended);
        },
        " :: Exception");
}

std::optional<bool> QZMainFormDomusterra::ImageExistsInDB(const QString &name)
{
    return QZActionFailure::Needed(scope + "ImageExistsInDB", QZPictureBatch::unreadPictures,
                                   [this, &name] { return QZProductImages().Exists(ProductId, name); });
}

void QZMainFormDomusterra::FillProdImgList()
{
    // QZListRead reports a failed read and keeps the list empty and disabled until a later read
    // succeeds.
    QZListRead::Fill(scope + "FillProdImgList", QZPictureBatch::unreadPictures, MainForm->ListView1,
                     [this] { QZPictureBatch::FillList(MainForm->ListView1, QZProductImages(), ProductId); });
}

void QZMainFormDomusterra::SetProdImg(const QString &name)
{
    QPixmap picture;
    // This method has no QZGuard, so read errors are caught here instead.
    try {
        picture = QZProductImages().Picture(ProductId, name);
    } catch (const std::exception &error) {
        // Told once for the action: a row chosen by the keyboard is chosen twice.
        QZActionFailure::ReadFailed(scope + "SetProdImg", "The picture", error);
        // The picture shown before is not the one chosen.
        SetDefaultProductImage();
        return;
    }
    // A null picture leaves the current image in place.
    if (!picture.isNull())
        MainForm->Image1->SetPicture(picture);
}

void QZMainFormDomusterra::SaveImagesFromList()
{
    QZGuard::RunVoid(scope + "SaveImagesFromList", [this] {
        // The pictures exported are those whose captions are selected in ListView1.
        QZPictureBatch::Export(QZProductImages(), ProductId, MainForm->ListView1->SelectedCaptions(),
                               *MainForm->dcBrowseDialog1);
    });
}

void QZMainFormDomusterra::DeleteProdImg()
{
    QZGuard::RunVoid(scope + "DeleteProdImg", [this] {
        if (ProductId == 0) {
            Prompt::ShowMessage(selectProduct);
            return;
        }
        if (!CheckAssignedToAg(ProductId))
            return;
        // Deletes the pictures whose captions are selected in ListView1.
        ShowPicturesAfter(QZPictureBatch::Delete(PagePictures(), ProductId,
                                                 MainForm->ListView1->SelectedCaptions(), scope + "DeleteProdImg"));
    });
}

void QZMainFormDomusterra::ShowPicturesAfter(QZPictureBatch::Ended ended)
{
    // An outcome other than these two, such as a batch the user declined, leaves both the list and
    // the page unchanged.
    if (ended == QZPictureBatch::Ended::ProductRefused)
        ForgetProduct(ProductId);
    else if (ended == QZPictureBatch::Ended::Done)
        FillProdImgList();
}
