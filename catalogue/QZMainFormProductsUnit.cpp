// The Products page of QZMainFormDomusterra: its product's row and node, and its pictures.

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZProductImagesUnit.h"
#include "catalogue/QZProductsStore.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZFileChooserUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/ado/SqlStatement.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace
{
const QString scope = "QZMainFormDomusterra::";
const QString confirmation = "Confirmation!";
const QString selectProduct = "Please select a product.";
// image_name holds this many latin1 characters.
constexpr int imageNameLength = 128;

QString ProductName()
{
    return QZString::Trim(MainForm->Edit15->text());
}

// The page's type, public flag and name as a row of productId for the logged-in user.
QZProductRow ProductFields(int productId, int categoryId)
{
    return {productId, mainConfig->currentUserId, categoryId, ProductName(),
            qMax(0, MainForm->RadioGroup1->ItemIndex()), MainForm->CheckBox2->isChecked() ? 1 : 0};
}

QString NameExistsMessage(const QString &name)
{
    return "This product name \"" + name + "\" already exists.\nPlease choose other \"Product Name\".";
}

QZNodeFiller MainTreeFiller()
{
    return QZNodeFiller(*MainForm->MainTreeImageList);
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
    PickedFile picked{QZFile::GetFileName(path, true), {}, {}};
    if (!QFileInfo(path).isFile()) {
        picked.refusal = "File \"" + path + "\" do not exists.";
        return picked;
    }
    if (picked.name.size() > imageNameLength || !FitsLatin1(picked.name)) {
        picked.refusal = "Image file name \"" + picked.name + "\" cannot be stored.\nPlease rename the file.";
        return picked;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open \"" + path + "\".");
    // Read once: the limits apply to the bytes stored, whatever the file does meanwhile.
    const qint64 limit = mainConfig->maxImageFileSize;
    picked.bytes = file.read(limit + 1);
    const QString kiloBytes = QString::number(limit / 1024);
    if (picked.bytes.size() > limit)
        picked.refusal = "Image file \"" + picked.name + "\" is bigger than \"" + kiloBytes
                         + "\" KiloBytes.\n\nPlease choose an image file smaller than \"" + kiloBytes + "\" KiloBytes.";
    else if (picked.bytes.isEmpty())
        picked.refusal = "Image file \"" + picked.name
                         + "\" is empty \"0\" Bytes.Please choose an image file bigger than \"0\" Bytes.";
    return picked;
}
}

bool QZMainFormDomusterra::IfProductExists(const QString &name, bool exclude)
{
    return QZGuard::Run(scope + "IfProductExists", true,
                        [this, &name, exclude] { return QZProductsStore::NameExists(name, exclude ? ProductId : 0); });
}

void QZMainFormDomusterra::AddProduct()
{
    QZGuard::RunVoid(scope + "AddProduct", [this] {
        if (CategoryId == 0) {
            Prompt::ShowMessage("Please select a category where the product will be assigned.");
            return;
        }
        const QZProductRow product = ProductFields(0, CategoryId);
        if (product.name.isEmpty()) {
            Prompt::ShowMessage("Please choose a \"Product Name\".");
            return;
        }
        if (IfProductExists(product.name, false)) {
            Prompt::ShowMessage(NameExistsMessage(product.name));
            return;
        }
        const auto agent = QZAgentsStore::Row(product.agentId);
        const auto category = QZCategoriesStore::Row(product.categoryId);
        if (!agent || !category)
            throw EOleException("The row of the user or of the category is gone.");
        int id = 0;
        if (!QZChecks::Write(scope + "AddProduct",
                             [&] { id = QZProductsStore::Add(product, agent->path, category->path); }))
            return;
        ProductId = id;
        AddProductNode(id, product.categoryId, product.name, product.type);
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::AddProductNode(int productId, int categoryId, const QString &name, int type)
{
    QZGuard::RunVoid(scope + "AddProductNode", [=] {
        QZTreeView *tree = MainForm->TreeView1;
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
        if (!CheckAssignedToAg(ProductId))
            return;
        if (IfProductExists(product.name, true)) {
            Prompt::ShowMessage(NameExistsMessage(product.name));
            return;
        }
        int matched = 0;
        if (!QZChecks::Write(scope + "UpdateProduct", [&] { matched = QZProductsStore::Update(product); }))
            return;
        // Given to another agent between the test and the write.
        if (matched == 0) {
            RefuseNotAssigned(product.id);
            return;
        }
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
            if (!info.IsTable("products") || info.isItem != 1 || info.id != productId)
                continue;
            node->setText(0, name);
            MainTreeFiller().SetProductType(node, type);
            tree->setCurrentItem(node);
            return;
        }
    });
}

void QZMainFormDomusterra::DeactivateProduct()
{
    QZGuard::RunVoid(scope + "DeactivateProduct", [this] {
        QTreeWidgetItem *node = GetNodeById(ProductId, "products");
        if (node) {
            const int id = QZTreeView::Info(node).id;
            if (!CheckAssignedToAg(id))
                return;
            int matched = 0;
            if (!QZChecks::Write(scope + "DeactivateProduct",
                                 [&] { matched = QZProductsStore::Deactivate(id, mainConfig->currentUserId); }))
                return;
            if (matched == 0) {
                RefuseNotAssigned(id);
                return;
            }
            delete node;
        }
        EmptyProductsForm();
    });
}

void QZMainFormDomusterra::SetDefaultProductImage()
{
    QZGuard::RunVoid(scope + "SetDefaultProductImage", [] {
        const QPixmap picture = QZProductImages::DefaultPicture();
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
            const QStringList paths = MainForm->OpenPictureDialog1->Execute();
            if (paths.isEmpty())
                return;
            const QZProductImages images;
            for (const QString &path : paths) {
                const PickedFile picked = ReadPicked(path);
                if (!picked.refusal.isEmpty()) {
                    Prompt::ShowMessage(picked.refusal);
                    continue;
                }
                const bool exists = ImageExistsInDB(picked.name);
                if (exists) {
                    const Prompt::Answer answer = Prompt::YesNoCancel(
                        "Image \"" + picked.name + "\" already exists in database.\nDo you want to replaced it?",
                        confirmation);
                    if (answer == Prompt::Answer::Cancel)
                        break;
                    if (answer != Prompt::Answer::Yes)
                        continue;
                }
                const bool written = QZChecks::Write(scope + "AddProductImage", [&] {
                    if (exists)
                        images.Replace(ProductId, picked.name, picked.bytes);
                    else
                        images.Insert(ProductId, picked.name, picked.bytes);
                });
                if (!written)
                    return;
            }
            FillProdImgList();
        },
        " :: Exception");
}

bool QZMainFormDomusterra::ImageExistsInDB(const QString &name)
{
    return QZGuard::Run(scope + "ImageExistsInDB", true,
                        [this, &name] { return QZProductImages().Exists(ProductId, name); });
}

void QZMainFormDomusterra::FillProdImgList()
{
    QZGuard::RunVoid(scope + "FillProdImgList", [this] {
        QZListView *list = MainForm->ListView1;
        list->clear();
        for (const QString &name : QZProductImages().Names(ProductId))
            list->AddRow({name});
    });
}

void QZMainFormDomusterra::SetProdImg(const QString &name)
{
    QZGuard::RunVoid(scope + "SetProdImg", [this, &name] {
        const QPixmap picture = QZProductImages::Decode(QZProductImages().Read(ProductId, name), name);
        if (!picture.isNull())
            MainForm->Image1->SetPicture(picture);
    });
}

void QZMainFormDomusterra::SaveImagesFromList()
{
    QZGuard::RunVoid(scope + "SaveImagesFromList", [this] {
        const QList<QTreeWidgetItem *> rows = MainForm->ListView1->SelectedRows();
        if (ProductId == 0) {
            Prompt::ShowMessage(selectProduct);
            return;
        }
        if (rows.isEmpty()) {
            Prompt::ShowMessage("Please select at least one row from list.");
            return;
        }
        const QString chosen = MainForm->dcBrowseDialog1->Execute();
        if (chosen.isEmpty())
            return;
        QString folder = QZString::Trim(chosen);
        if (folder.isEmpty()) {
            Prompt::ShowMessage("Please choose a valid directory.");
            return;
        }
        if (!folder.endsWith('/'))
            folder += '/';
        const QZProductImages images;
        for (const QTreeWidgetItem *row : rows) {
            const QString name = row->text(0);
            QString bare;
            try {
                bare = QZFile::BareFileName(name);
            } catch (const std::exception &) {
                Prompt::ShowMessage("The image name \"" + name + "\" cannot be used as a file name.");
                continue;
            }
            const QString target = folder + bare;
            if (QFileInfo::exists(target)) {
                const Prompt::Answer answer = Prompt::YesNoCancel(
                    "This file \"" + target + "\" already exists.\nDo you want to replaced it?", confirmation);
                if (answer == Prompt::Answer::Cancel)
                    break;
                if (answer != Prompt::Answer::Yes)
                    continue;
            }
            if (!QZFile::WriteFileContent(target, images.Read(ProductId, name)))
                throw Exception("Cannot write \"" + target + "\".");
        }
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
        if (Prompt::YesNo("Do you want to delete the images?", confirmation) != Prompt::Answer::Yes)
            return;
        const QZProductImages images;
        for (const QTreeWidgetItem *row : MainForm->ListView1->SelectedRows())
            if (!QZChecks::Write(scope + "DeleteProdImg", [&] { images.Delete(ProductId, row->text(0)); }))
                return;
        FillProdImgList();
    });
}
