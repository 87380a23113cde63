/*
 * Drives the transactions tab: the product tree in TreeView2, the main product's list ListView2,
 * the second product's list ListView3, and the detail pages. Choosing a node fills the pages
 * through FillPage, which passes the reading to QZPageFill and asks for the tab to be read again
 * when it fails. The show methods set mainId, secondId, transactionId and mainPrice, which the
 * open, abort, tax and price methods then rely on. Reads go through QZTransProductsStore and
 * QZTransactionsStore; those wrapped in QZActionFailure::Needed return an empty optional on
 * failure. InitTransactions resets the pages, rebuilds the tree and reads the lists, while
 * ReadTabAgainAfterAction defers a rebuild and uses readingAgain to keep it from nesting.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZProductParent.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMathUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZFinalizedChanges.h"
#include "transactions/QZPairState.h"
#include "transactions/QZProductBlock.h"
#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionsStore.h"
#include "transactions/QZTransactionsTree.h"

#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>

// The single controller that the other transaction code reaches through this global.
QZMainFormTransactions *mainFormTransactions = new QZMainFormTransactions;

namespace
{
const QString scope = "QZMainFormTransactions::";
const QString productsRead = "The products";
const QString partlyDeleted = "The transaction may have been deleted only in part.\n\nPlease delete it again to complete it.";
// A title and a gone-row message, handed to QZPageFill for each page reading.
const QZPageFill::Row shownProduct{"The product", QZChecks::productGoneMessage};
const QZPageFill::Row shownTransaction{
    "The transaction", "The transaction no longer exists: it may have been aborted or finalized by another user."};
// Beside the open date of a pair whose finalization stopped: every action but "Finalize" is refused.
const QString partlyFinalizedShown = " - partly finalized: please \"Finalize\" it again to complete it.";

void EnableProductType(bool enabled)
{
    MainForm->PMTV2ProductType->menuAction()->setEnabled(enabled);
}

// A productId of 0 means nothing is selected, so only the prompt is shown.
void ShowSelectedOr(int productId, const std::function<void()> &show)
{
    if (productId == 0)
        Prompt::ShowMessage("Please select a product.");
    else
        show();
}
}

void QZMainFormTransactions::InitTransactions()
{
    // The tab starts afresh: its pages show no pair, and the tree's reading tells them whether
    // they are usable.
    EmptyTransactionPages();
    QZGuard::RunVoid(scope + "InitTransactions", [this] {
        MainForm->PageControl3->setCurrentIndex(0);
        MainForm->TreeView2->clear();
        EnableProductType(false);
        InitTree();
        EmptyTabPossibleOffers();
        // The lists come after InitTree because ReadLists skips them when the tree has no root.
        ReadLists();
    });
}

void QZMainFormTransactions::ReadLists()
{
    // The action stops at a tree that could not be read, which tells it: the lists are read with
    // the tree when it is next used.
    if (MainForm->TreeView2->topLevelItemCount() == 0)
        return;
    FillCombobox2();
    FillListView7();
    FillListView9();
}

void QZMainFormTransactions::InitTree()
{
    QZGuard::RunVoid(scope + "InitTree", [this] {
        MainForm->TreeView2->clear();
        // The builder runs under treeReading, which records whether the tree still needs reading.
        treeReading.Read(scope + "InitTree", MainForm->TreeView2, [] {
            // Filled before it joins the tree: the tree takes the whole of it at once.
            QTreeWidgetItem *root = QZTransactionsTree(*MainForm->MainTreeImageList).Build(mainConfig->currentUserId);
            MainForm->TreeView2->addTopLevelItem(root);
            root->setExpanded(true);
        });
    });
}

void QZMainFormTransactions::EnsureTree()
{
    // The rebuild happens only when treeReading still wants it and a user is set (id not 0).
    if (!treeReading.Wanted() || mainConfig->currentUserId == 0)
        return;
    InitTree();
    ReadLists();
}

void QZMainFormTransactions::ReadTabAgain()
{
    // The node chosen again may stand for a row that is gone as well: no reason to read once more.
    const QScopedValueRollback<bool> again(readingAgain, true);
    // The rollback restores readingAgain on return. Until then, calls to ReadTabAgainAfterAction
    // made during the rebuild return at once.
    QZTreeReading::ReadAgain(MainForm->TreeView2, [this] { InitTransactions(); });
}

void QZMainFormTransactions::ReadTabAgainAfterAction()
{
    // The flag is set before the deferred call is queued, so further requests made before it runs
    // are dropped.
    if (readingAgain)
        return;
    readingAgain = true;
    // Not from within the tree's own events, which the reading would take the nodes from under.
    QZActionFailure::AfterAction([this] {
        ReadTabAgain();
        // It is cleared here because ReadTabAgain's rollback puts back the true set above.
        readingAgain = false;
    });
}

bool QZMainFormTransactions::ReadAgainWhenRefused(std::optional<QZChange::Outcome> outcome)
{
    // An empty outcome or any outcome other than Refused leaves the tab alone and returns false.
    if (outcome != QZChange::Outcome::Refused)
        return false;
    ReadTabAgain();
    return true;
}

void QZMainFormTransactions::TreeView2Change(QTreeWidgetItem *node)
{
    QZGuard::RunVoid(scope + "TreeView2Change", [this, node] {
        // With no node, the menu is disabled and the pages are emptied.
        if (!node) {
            EnableProductType(false);
            EmptyTransactionPages();
            return;
        }
        const QZNodeInfo info = QZTreeView::Info(node);
        if (info.IsTable("categories")) {
            EnableProductType(false);
            return;
        }
        // Retyping is offered only for nodes not in a transaction.
        EnableProductType(info.inTransaction != 1);
        FillTransactionTab(node);
        // The selection is cleared when the pages do not show the node, for example after a failed
        // reading.
        if (!Shows(node))
            MainForm->TreeView2->SelectNone();
    });
}

bool QZMainFormTransactions::Shows(const QTreeWidgetItem *node) const
{
    const QZNodeInfo info = QZTreeView::Info(node);
    // Non-product nodes always count as shown. A product counts only when its id is not 0 and is
    // mainId or secondId. Example: mainId 3 and secondId 8 give true for product 8 and false for
    // 5.
    return !info.IsTable("products") || (info.id != 0 && (info.id == mainId || info.id == secondId));
}

void QZMainFormTransactions::TreeView2DragDrop(int x, int y)
{
    QZGuard::RunVoid(scope + "TreeView2DragDrop", [this, x, y] {
        QZTreeView *tree = MainForm->TreeView2;
        QTreeWidgetItem *dragged = tree->Selected();
        if (!dragged)
            return;
        QTreeWidgetItem *target = tree->NodeAt(QPoint(x, y));
        const QZNodeInfo draggedInfo = QZTreeView::Info(dragged);
        const QZNodeInfo targetInfo = QZTreeView::Info(target);
        // Checks run in order, and the first failure prompts. A dragged non-product is ignored
        // silently, as is a product dropped on itself.
        if (!target)
            Prompt::ShowMessage("Please drop over a valid \"Item\".");
        else if (draggedInfo.isItem == 0)
            Prompt::ShowMessage("Please drag a valid \"Item\".");
        else if (QZTreeView::IsChildNode(dragged, target))
            Prompt::ShowMessage("You cannot move a parent under a child.");
        else if (!draggedInfo.IsTable("products"))
            return;
        else if (!targetInfo.IsTable("products"))
            Prompt::ShowMessage("Please drop over a \"Product\" node.");
        else if (targetInfo.isItem == 0)
            Prompt::ShowMessage("Please drop over a valid \"Item\".");
        else if (dragged != target)
            InitiateTransaction(dragged, target);
    });
}

bool QZMainFormTransactions::IsChildNode(QTreeWidgetItem *node, QTreeWidgetItem *other)
{
    return QZTreeView::IsChildNode(node, other);
}

QTreeWidgetItem *QZMainFormTransactions::GetFirstChildTV2(QTreeWidgetItem *node)
{
    // A null or childless node gives nullptr, which is also the guard's fallback.
    return QZGuard::Run<QTreeWidgetItem *>(scope + "GetFirstChildTV2", nullptr, [node]() -> QTreeWidgetItem * {
        return node && node->childCount() > 0 ? node->child(0) : nullptr;
    });
}

QTreeWidgetItem *QZMainFormTransactions::GetNodeById(int id, const QString &table)
{
    return QZGuard::Run<QTreeWidgetItem *>(scope + "GetNodeById", nullptr,
                                           [id, &table] { return MainForm->TreeView2->GetNodeById(id, table); });
}

int QZMainFormTransactions::GetSelectedProdCatId()
{
    // Gives 0 if the guarded call fails.
    return QZGuard::Run(scope + "GetSelectedProdCatId", 0,
                        [] { return QZTreeView::Info(MainForm->TreeView2->Selected()).categoryId; });
}

void QZMainFormTransactions::SetProductType(int type)
{
    QZGuard::RunVoid(scope + "SetProductType", [this, type] {
        QTreeWidgetItem *node = MainForm->TreeView2->Selected();
        QZNodeInfo info = QZTreeView::Info(node);
        // Only product items are retyped; anything else is ignored.
        if (!node || info.isItem != 1 || !info.IsTable("products"))
            return;
        if (info.inTransaction == 1) {
            Prompt::ShowMessage(QZProductParent::typeInPairMessage);
            return;
        }
        const int id = info.id;
        // Only a product still free and still visible to the agent: retyping one in a
        // transaction would upset the roles of its pair.
        bool written = false;
        // A false result from Write stops here. written stays false when the store did not change
        // the row.
        if (!QZChecks::Write(scope + "SetProductType", [&] {
                written = QZTransProductsStore::SetTypeIfFree(id, type, mainConfig->currentUserId);
            }))
            return;
        if (!written) {
            // The message depends on why the write did not happen. A failed read counts as not
            // executed and gives the availability message.
            if (QZTransProductsStore::TransactionExecuted(id).value_or(0) > 0)
                Prompt::ShowMessage(QZProductParent::typeInPairMessage);
            else
                Prompt::ShowMessage("Product \"" + node->text(0) + "\" is not anymore available for transaction.");
            InitTransactions();
            return;
        }
        info.productType = type;
        QZTreeView::SetInfo(node, info);
        // The same 5-plus-type icon offset that OpenTransaction uses for the second product.
        node->setIcon(0, MainForm->MainTreeImageList->Icon(5 + type));
        mainFormDomusterra->EmptyProductsForm();
        // AbortTransaction clears the shown pair and rebuilds the tree, so the node is looked up
        // again below.
        AbortTransaction();
        // The rebuilt tree highlights the product that the page then shows.
        if (QTreeWidgetItem *changed = GetNodeById(id, "products"))
            MainForm->TreeView2->setCurrentItem(changed);
    });
}

void QZMainFormTransactions::ShowProductDetails(int productId)
{
    QZGuard::RunVoid(scope + "ShowProductDetails", [productId] {
        ShowSelectedOr(productId, [productId] { QZRecordsLink::Current().ShowProductDetails(productId, 0); });
    });
}

void QZMainFormTransactions::ShowOwnerDetails(int productId)
{
    QZGuard::RunVoid(scope + "ShowOwnerDetails", [productId] {
        ShowSelectedOr(productId, [productId] { QZRecordsLink::Current().ShowOwnerDetails(productId, 0); });
    });
}

bool QZMainFormTransactions::IsMainProduct(int type)
{
    // Types 0 and 2 are main; any other value takes the second role.
    return type == 0 || type == 2;
}

std::optional<double> QZMainFormTransactions::GetCurrentProductPrice()
{
    return QZActionFailure::Needed(scope + "GetCurrentProductPrice", "The product's price", [this] {
        QTreeWidgetItem *node = MainForm->TreeView2->Selected();
        const QZNodeInfo info = QZTreeView::Info(node);
        // No selection or a non-product node gives 0.0. A price that could not be read gives -1
        // from GetProductPrice.
        return node && info.tableName == mainConfig->tableProducts ? GetProductPrice(info.id) : 0.0;
    });
}

double QZMainFormTransactions::GetProductPrice(int productId)
{
    // The Live source and -1 when the price is not found; GetProductPrice2 differs only in reading
    // the Archive source.
    return QZTransProductsStore::Price(productId, QZDetailsSource::Live).value_or(-1);
}

double QZMainFormTransactions::GetProductPrice2(int productId)
{
    return QZTransProductsStore::Price(productId, QZDetailsSource::Archive).value_or(-1);
}

QString QZMainFormTransactions::GetProductCurrency(int productId)
{
    // Gives the string "0" when no currency is found.
    return QZTransProductsStore::Currency(productId, QZDetailsSource::Live).value_or("0");
}

QString QZMainFormTransactions::GetProductCurrency2(int productId)
{
    return QZTransProductsStore::Currency(productId, QZDetailsSource::Archive).value_or("0");
}

std::optional<bool> QZMainFormTransactions::IsProdPriceSet(int productId)
{
    return QZActionFailure::Needed(scope + "IsProdPriceSet", "The product's price", [productId] {
        // A missing price counts as 0, so only a positive price is set.
        return QZTransProductsStore::Price(productId, QZDetailsSource::Live).value_or(0) > 0;
    });
}

std::optional<bool> QZMainFormTransactions::HasOpenedTransaction(int productId)
{
    return QZActionFailure::Needed(scope + "HasOpenedTransaction", productsRead, [productId] {
        return QZTransProductsStore::TransactionExecuted(productId).value_or(0) > 0;
    });
}

std::optional<bool> QZMainFormTransactions::IsPublic(int productId)
{
    return QZActionFailure::Needed(scope + "IsPublic", productsRead,
                                   [productId] { return QZTransProductsStore::Public(productId).value_or(0) > 0; });
}

std::optional<int> QZMainFormTransactions::GetAgentId(int productId)
{
    return QZActionFailure::Needed(scope + "GetAgentId", productsRead,
                                   [productId] { return QZTransProductsStore::AgentId(productId).value_or(0); });
}

std::optional<int> QZMainFormTransactions::GetTransactionId()
{
    // The id of the shown pair is used when known. Otherwise it is looked up from mainId and
    // secondId, giving 0 when no row exists.
    if (transactionId != 0)
        return transactionId;
    return QZActionFailure::Needed(scope + "GetTransactionId", "The transaction", [this] {
        return QZTransactionsStore::IdOfPair(mainId, secondId).value_or(0);
    });
}

bool QZMainFormTransactions::TaxIsAssigned(const QString &name, int id)
{
    return QZGuard::Run(scope + "TaxIsAssigned", false, [this, &name, id] {
        // An id of 0 falls back to the shown transaction.
        return QZTransactionsStore::TaxCount(name, id != 0 ? id : transactionId) > 0;
    });
}

double QZMainFormTransactions::PercentOfMainPrice(double percent)
{
    return QZGuard::Run(scope + "PercentOfMainPrice", 0.0,
                        [this, percent] { return double(QZMath::ComputePercentage(percent, mainPrice)); });
}

void QZMainFormTransactions::ActivateTransaction(int id, bool subAgents)
{
    QZChecks::Write(scope + "ActivateTransaction",
                    [=] { QZFinalizedChanges::Run(id, QZFinalizedAction::Activate, subAgents); });
}

void QZMainFormTransactions::DeactivateTransaction(int id, bool subAgents)
{
    QZChecks::Write(scope + "DeactivateTransaction",
                    [=] { QZFinalizedChanges::Run(id, QZFinalizedAction::Deactivate, subAgents); });
}

void QZMainFormTransactions::DeleteTransaction(int id, bool subAgents)
{
    // Unlike activate and deactivate, deletion goes through QZChange with a message for a partial
    // delete.
    QZChange::Write(scope + "DeleteTransaction", partlyDeleted,
                    [=] { QZFinalizedChanges::Run(id, QZFinalizedAction::Delete, subAgents); });
}

void QZMainFormTransactions::FillTransactionTab(QTreeWidgetItem *node)
{
    QZGuard::RunVoid(scope + "FillTransactionTab", [this, node] {
        const QZNodeInfo info = QZTreeView::Info(node);
        const auto empty = [this] { EmptyTransactionPages(); };
        // A product outside a transaction shows alone; otherwise the page shows its pair.
        if (info.inTransaction == 0) {
            FillPage("FillTransactionTab", shownProduct, empty, [this, &info] { return ShowProduct(info.id); });
            return;
        }
        const bool isMain = IsMainProduct(info.productType);
        // A second node sits under its main after opening, so its parent gives the main id.
        const int mainProductId = QZTreeView::Info(isMain ? node : node->parent()).id;
        // The main's first child is the second. A childless main gives 0, which ShowOpenedPair
        // treats as partly finalized.
        QTreeWidgetItem *secondNode = isMain ? GetFirstChildTV2(node) : node;
        const int secondProductId = secondNode ? QZTreeView::Info(secondNode).id : 0;
        FillPage("FillTransactionTab", shownTransaction, empty,
                 [=, this] { return ShowOpenedPair(mainProductId, secondProductId); });
    });
}

void QZMainFormTransactions::FillTabSimpleProd(int productId)
{
    // Only the product's own list and id: the other product of a pair shown stays.
    FillPage(
        "FillTabSimpleProd", shownProduct,
        [this, productId] {
            // Only the side that shows productId is emptied. Example: with mainId 7 and secondId
            // 9, product 9 clears ListView3 and secondId, and the main stays.
            if (productId == mainId) {
                MainForm->ListView2->clear();
                mainId = 0;
                mainPrice = 0;
            }
            if (productId == secondId) {
                MainForm->ListView3->clear();
                secondId = 0;
            }
        },
        [this, productId] { return ShowProduct(productId); });
}

void QZMainFormTransactions::FillTabTransactionData(int mainProductId, int secondProductId)
{
    FillPage("FillTabTransactionData", shownProduct, [this] { EmptyTransactionPages(); },
             [=, this] { return ShowPair(mainProductId, secondProductId); });
}

bool QZMainFormTransactions::FillPage(const QString &method, const QZPageFill::Row &row,
                                      const std::function<void()> &empty, const std::function<bool()> &show)
{
    // QZPageFill calls empty and shows the row's message when show returns false.
    return QZPageFill::Fill(scope + method, row, TransactionPages(), empty, [this, &show] {
        if (show())
            return true;
        // Asked for before the page tells it: what the reading cannot read then is not told again.
        ReadTabAgainAfterAction();
        return false;
    });
}

QZPageFill::Page QZMainFormTransactions::TransactionPages()
{
    return {MainForm->TabSheet9, MainForm->TabSheet12};
}

void QZMainFormTransactions::EmptyTransactionPages()
{
    // All pair state is reset, so the price and transaction helpers see nothing shown.
    mainId = 0;
    secondId = 0;
    transactionId = 0;
    mainPrice = 0;
    MainForm->ListView2->clear();
    MainForm->ListView3->clear();
    EmptyTabTransactionDetails();
}

bool QZMainFormTransactions::ShowProduct(int productId)
{
    const std::optional<QZProductHeader> header = QZTransProductsStore::Header(productId);
    if (!header)
        return false;
    const bool isMain = IsMainProduct(header->type);
    QZListView *list = isMain ? MainForm->ListView2 : MainForm->ListView3;
    // A reference into mainId or secondId, picked by the product's role.
    int &shown = isMain ? mainId : secondId;
    // The list may show another product: it goes with its id before this one is read.
    list->clear();
    // Kept at 0 while the list is refilled, so if Add does not return, no id names the list's
    // contents.
    shown = 0;
    const std::optional<double> price = QZProductBlock::Add(list, productId, header);
    shown = productId;
    if (isMain)
        mainPrice = price.value_or(0);
    return true;
}

bool QZMainFormTransactions::ShowPair(int mainProductId, int secondProductId)
{
    const std::optional<QZProductHeader> main = QZTransProductsStore::Header(mainProductId);
    const std::optional<QZProductHeader> second = QZTransProductsStore::Header(secondProductId);
    if (!main || !second)
        return false;
    // A pair with no transaction row yet gives 0.
    const int id = QZTransactionsStore::IdOfPair(mainProductId, secondProductId).value_or(0);
    // The lists are chosen by role: the main product's price is the one kept.
    const std::optional<double> price = QZProductBlock::Add(MainForm->ListView2, mainProductId, main);
    QZProductBlock::Add(MainForm->ListView3, secondProductId, second);
    mainId = mainProductId;
    secondId = secondProductId;
    transactionId = id;
    mainPrice = price.value_or(0);
    return true;
}

bool QZMainFormTransactions::ShowOpenedPair(int mainProductId, int secondProductId)
{
    // The second product is gone from a pair whose finalization stopped before its last step.
    if (secondProductId == 0 || !QZTransProductsStore::Header(secondProductId))
        return FillPartlyFinalized(mainProductId);
    if (!ShowPair(mainProductId, secondProductId))
        return false;
    // A pair whose opening stopped before its row was written has none: "Abort" completes it.
    if (transactionId == 0)
        return true;
    if (!FillTabTransactionDetails())
        return false;
    // The suffix goes after the details, which write Label27 first.
    if (QZPairStates::Of(mainProductId, secondProductId) == QZPairState::PartlyFinalized)
        ShowPartlyFinalized();
    return true;
}

bool QZMainFormTransactions::FillPartlyFinalized(int mainProductId)
{
    // No partner read means nothing to show.
    const std::optional<int> partner = QZTransProductsStore::Partner(mainProductId);
    if (!partner)
        return false;
    // The first executed row of the pair is shown. With none, the reading fails.
    for (const QZPairRow &row : QZTransactionsStore::RowsOfPair(mainProductId, *partner)) {
        if (row.executed == 0)
            continue;
        const std::optional<double> price = QZProductBlock::Add(
            MainForm->ListView2, mainProductId, QZTransProductsStore::Header(mainProductId));
        mainId = mainProductId;
        secondId = *partner;
        transactionId = row.id;
        mainPrice = price.value_or(0);
        if (!FillTabTransactionDetails())
            return false;
        ShowPartlyFinalized();
        return true;
    }
    return false;
}

void QZMainFormTransactions::ShowPartlyFinalized()
{
    // Appends to the text that FillTabTransactionDetails has just written.
    MainForm->Label27->setText(MainForm->Label27->text() + partlyFinalizedShown);
}
