#include "catalogue/TransRenameProdUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZProductParent.h"
#include "catalogue/QZProductsStore.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidgetItem>

TTransRenameProdForm *TransRenameProdForm = nullptr;

namespace
{
const QString scope = "TTransRenameProdForm::";
// The row whose name the dialog shows: the product, or in mode 1 the finalized transaction that
// keeps the copy of its name.
const QZPageFill::Row shownProduct{"The product", QZChecks::productGoneMessage};
const QZPageFill::Row shownTransaction{"The transaction",
                                       "The transaction no longer exists: it may have been deleted by another user."};

// The windows that offered the product, or the transaction, read it again: another client changed
// it meanwhile.
void ReadAgain(int mode)
{
    if (mode == 0) {
        QZSubsystems::ReadTabsAgain();
        return;
    }
    QZTransactionsLink &transactions = QZTransactionsLink::Current();
    transactions.InitTransactionDetails();
    transactions.FillListView9();
}

// The Transaction page shows the product again as it is now, by its id, when it shows it: whether
// or not the tree holds its node.
void ShowAgain(int productId)
{
    QZTransactionsLink &transactions = QZTransactionsLink::Current();
    if (productId != 0 && (productId == transactions.mainId || productId == transactions.secondId))
        transactions.FillTabSimpleProd(productId);
}
}

TTransRenameProdForm::TTransRenameProdForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "TransRenameProdForm", "Rename Product");

    Label1 = new QLabel("Product Name", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(64);
    BitBtn1 = new QPushButton("Update", this);
    BitBtn1->setObjectName("BitBtn1");
    // Enter belongs to Edit1 alone: a default button would rename a second time.
    BitBtn1->setAutoDefault(false);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1, 1);
    layout->addWidget(BitBtn1);
    WindowFit::FixSize(*this, {452, 32});
    WindowFit::Centre(*this);

    connect(Edit1, &QLineEdit::returnPressed, this, &TTransRenameProdForm::Update);
    connect(BitBtn1, &QPushButton::clicked, this, &TTransRenameProdForm::Update);
}

void TTransRenameProdForm::QZShowModal(int id, bool main, int showMode)
{
    QZGuard::RunVoid(scope + "QZShowModal", [=, this] {
        productId = id;
        isMain = main;
        mode = showMode;
        exec();
    });
}

void TTransRenameProdForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (a restore) are no new showing.
    if (!event->spontaneous())
        InitForm();
}

void TTransRenameProdForm::InitForm()
{
    bool gone = false;
    const auto show = [this, &gone] {
        // No product on that side of the Transaction page: nothing to read.
        if (productId == 0)
            return true;
        std::optional<QString> name;
        if (mode != 0)
            name = QZProductsStore::NameInTransactions(productId, isMain);
        else if (const auto product = QZProductsStore::Row(productId))
            name = product->name;
        gone = !name;
        shownName = name.value_or(QString());
        Edit1->setText(shownName);
        return !gone;
    };
    QZPageFill::FillDialog(this, nameShown, scope + "InitForm", mode == 0 ? shownProduct : shownTransaction,
                           [this] {
                               shownName.clear();
                               Edit1->clear();
                           },
                           show);
    if (gone)
        ReadAgain(mode);
}

void TTransRenameProdForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

void TTransRenameProdForm::done(int result)
{
    productId = 0;
    isMain = false;
    mode = 0;
    shownName.clear();
    Edit1->clear();
    QDialog::done(result);
}

std::optional<bool> TTransRenameProdForm::IfProductExists(const QString &name)
{
    return QZActionFailure::Needed(scope + "IfProductExists", "The product names",
                                   [this, &name] { return QZProductsStore::NameExists(name, productId); });
}

void TTransRenameProdForm::Update()
{
    if (mode == 0)
        UpdateProduct1();
    else
        UpdateProduct2();
}

QString TTransRenameProdForm::EnteredName()
{
    const QString name = QZString::Trim(Edit1->text());
    if (name.isEmpty()) {
        Prompt::ShowMessage("Please insert a name for the product.");
        return name;
    }
    // The archived copies' columns are as long as the product's own.
    if (!QZFieldCheck::Fits(Label1->text(), name, Schemator::QZSchema::ColumnType("products", "product_name")))
        return QString();
    return name;
}

void TTransRenameProdForm::UpdateProduct1()
{
    QZGuard::RunVoid(scope + "UpdateProduct1", [this] {
        const QString name = EnteredName();
        if (name.isEmpty())
            return;
        const QString clash = "This \"Product Name\" is already in use.\n\nPlease choose other \"Product Name\".";
        const std::optional<bool> taken = IfProductExists(name);
        if (!QZChecks::NameIsFree(taken, clash)) {
            // The page may show it as it was before another client renamed it.
            if (taken)
                ShowAgain(productId);
            return;
        }
        // Without a product on that side of the Transaction page there is nothing to rename.
        if (productId != 0) {
            const std::optional<QString> refusal = QZChecks::ProductRefusalFor(mainConfig->currentUserId, productId);
            if (!refusal)
                return;
            if (!refusal->isEmpty()) {
                Prompt::ShowMessage(*refusal);
                ReadAgain(mode);
                return;
            }
            QZTransactionsLink &transactions = QZTransactionsLink::Current();
            const int id = productId;
            const QZChange::Outcome outcome = QZChange::Attempt(
                scope + "UpdateProduct1",
                "The product may have been partly renamed.\n\nPlease rename it again to complete it.", [&] {
                    QZProductsStore::Rename(id, name);
                });
            // Refused, the tabs show what the database holds now; the name stays to be changed.
            if (outcome == QZChange::Outcome::Refused)
                ReadAgain(mode);
            if (outcome != QZChange::Outcome::Written)
                return;
            if (QTreeWidgetItem *node = transactions.GetNodeById(id, "products"))
                node->setText(0, name);
            ShowAgain(id);
        }
        accept();
    });
}

void TTransRenameProdForm::UpdateProduct2()
{
    QZGuard::RunVoid(scope + "UpdateProduct2", [this] {
        const QString name = EnteredName();
        if (name.isEmpty())
            return;
        const int id = productId;
        const bool main = isMain;
        // Only a copy that a whole finalized transaction of the user keeps.
        const QZChange::Outcome outcome = QZChange::Attempt(scope + "UpdateProduct2", QString(), [&] {
            QZProductParent::WriteRow(id, "transactions", true, QZProductParent::Rights::Any, shownName,
                                      [&] { QZProductsStore::RenameInTransactions(id, main, name); });
        });
        if (outcome == QZChange::Outcome::Failed)
            return;
        // Refused too, the windows below show what the database holds now.
        ReadAgain(mode);
        if (outcome == QZChange::Outcome::Written)
            accept();
    });
}
