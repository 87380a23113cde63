#include "transactions/QZMainFormTransactionsUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZBusyButtons.h"
#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionsStore.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <algorithm>

namespace
{
const QString scope = "QZMainFormTransactions::";
const QString pairs = "Please choose one of this:\n"
                      "    \"Seller\" with \"Buyer\"\n"
                      "    \"Seller\" with \"Ask to Rent\"\n"
                      "    \"Offer for Rent\" with \"Buyer\"\n"
                      "    \"Offer for Rent\" with \"Ask to Rent\"";
const QString partlyFinalized = "This transaction has been partly finalized and cannot be aborted any more.\n\n"
                                "Please \"Finalize\" it again to complete its finalization.";

void ShowUnavailable(const QTreeWidgetItem *node)
{
    Prompt::ShowMessage("Product \"" + node->text(0) + "\" is not anymore available for transaction.");
}

// A product that may not take part any more is refused and its node leaves the tree.
bool Refused(bool refused, QTreeWidgetItem *node)
{
    if (refused) {
        ShowUnavailable(node);
        delete node;
    }
    return refused;
}

// Another agent's product counts only while it is public.
bool IsAvailable(QZMainFormTransactions &controller, const QTreeWidgetItem *node)
{
    const QZNodeInfo info = QZTreeView::Info(node);
    return info.agentId == mainConfig->currentUserId || controller.IsPublic(info.id);
}

QTreeWidgetItem *ProductNode(QZMainFormTransactions &controller, int productId)
{
    QTreeWidgetItem *node = controller.GetNodeById(productId, "products");
    if (!node)
        throw Exception(QString("Product %1 has no node in the tree.").arg(productId));
    return node;
}

// The writes of an opening, under the locks of a finalization: another client's lock is
// waited for before anything is written, and no statement between the first write and the
// last waits for one. The transactions row first, then each product claimed while it is still
// free and the agent sees it. A refused claim or a failed statement undoes what was done, so
// that the database stays as it was found.
class Opening
{
public:
    Opening(int mainProduct, int secondProduct, int type) : mainId(mainProduct), secondId(secondProduct), mainType(type) {}

    // 0 when the transaction is open, else the id of the product that is no longer free.
    int Write()
    {
        const QZArchiveLocks locks;
        const std::optional<QZOpeningProduct> main = QZTransProductsStore::ForOpening(mainId);
        if (!main)
            return mainId;
        const std::optional<QZOpeningProduct> second = QZTransProductsStore::ForOpening(secondId);
        if (!second)
            return secondId;
        transactionId = QZTransactionsStore::Insert({mainId, main->categoryId, secondId, second->categoryId,
                                                     mainConfig->currentUserId, main->name, second->name,
                                                     mainConfig->currentUserName, mainType});
        try {
            for (const Claim &claim : {Claim{mainId, mainType + 1, secondId, *main},
                                       Claim{secondId, SecondRole(mainType) + 1, mainId, *second}}) {
                // A claim that failed may still have been applied before the server ended it.
                claimed.append(claim);
                if (!QZTransProductsStore::Claim(claim.id, claim.code, claim.partnerId, mainConfig->currentUserId,
                                                 mainConfig->currentUserPath)) {
                    Undo();
                    return claim.id;
                }
            }
        } catch (const std::exception &) {
            Undo();
            throw;
        }
        return 0;
    }

    // The second product's role by the main product's type: 1 buyer beside a seller, else 3.
    static int SecondRole(int mainType) { return mainType == 0 ? 1 : 3; }

private:
    struct Claim
    {
        int id;
        int code;   // the product's transaction_type in the pair
        int partnerId;
        QZOpeningProduct kept;
    };

    // Each put-back matches only a product coded to this pair, so one that was never claimed, or
    // claimed by another client, stays as it is. A new row has no taxes or contracts yet.
    void Undo()
    {
        const QString undo = scope + "OpenTransaction";
        for (const Claim &claim : std::as_const(claimed))
            QZGuard::RunVoid(undo, [&claim] { QZTransProductsStore::PutBack(claim.id, claim.partnerId, claim.kept); });
        QZGuard::RunVoid(undo, [this] { QZTransactionsStore::DeleteOpenedRow(transactionId); });
    }

    const int mainId;
    const int secondId;
    const int mainType;
    int transactionId = 0;
    QList<Claim> claimed;
};

// The writes of an abort, under the locks of a finalization so that none runs half-way
// through one. A pair whose finalization has begun (archived copies, or a row marked
// executed) is left as it is: freeing its products would leave them without their details
// beside copies that carry their ids. Otherwise every opened row of the pair goes, found
// again here rather than trusted from the page, and then the products are freed.
class Abortion
{
public:
    Abortion(int mainProduct, int secondProduct) : mainId(mainProduct), secondId(secondProduct) {}

    // false when the pair is partly finalized; nothing is written then.
    bool Run()
    {
        const QZArchiveLocks locks;
        const QList<QZPairRow> rows = QZTransactionsStore::RowsOfPair(mainId, secondId);
        if (QZArchiveStore::HasCopies(mainId, secondId)
            || std::any_of(rows.begin(), rows.end(), [](const QZPairRow &row) { return row.executed != 0; }))
            return false;
        for (const QZPairRow &row : rows)
            if (QZTransactionsStore::DeleteOpenedRow(row.id))
                deleted.append(row.id);
        QZTransProductsStore::Release(mainId, secondId);
        return true;
    }

    // The taxes and contracts of the deleted rows, after the locks: their tables are not among
    // the locked ones.
    void RemoveKept() const
    {
        for (const int id : std::as_const(deleted))
            QZTransactionsStore::DeleteKept(id);
    }

private:
    const int mainId;
    const int secondId;
    QList<int> deleted;
};
}

void QZMainFormTransactions::InitiateTransaction(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "InitiateTransaction", [this, dragged, target] {
        const QZNodeInfo one = QZTreeView::Info(dragged);
        const QZNodeInfo other = QZTreeView::Info(target);
        if (one.inTransaction == 1 || other.inTransaction == 1) {
            Prompt::ShowMessage(
                "You cannot initiate a transaction for a product that has already executed a transaction.");
            return;
        }
        if (one.productType == other.productType) {
            Prompt::ShowMessage("You choose two products of the same type.\n" + pairs);
            return;
        }
        if (IsMainProduct(one.productType) == IsMainProduct(other.productType)) {
            Prompt::ShowMessage("You choose a combination between \"Seller\" and \"Offer for Rent\" or \"Buyer\" and "
                                "\"Ask to Rent\".\n\nPlease choose one of this two combinations:\n"
                                + pairs);
            return;
        }
        if (Refused(!IsAvailable(*this, dragged), dragged) || Refused(!IsAvailable(*this, target), target)
            || Refused(HasOpenedTransaction(one.id), dragged) || Refused(HasOpenedTransaction(other.id), target))
            return;
        if (Prompt::YesNo("Do you want to initiate a new transaction.", "Confirmation!") != Prompt::Answer::Yes)
            return;
        if (IsMainProduct(one.productType))
            FillTabTransactionData(one.id, other.id);
        else
            FillTabTransactionData(other.id, one.id);
        MainForm->PageControl3->setCurrentIndex(0);
    });
}

void QZMainFormTransactions::OpenTransaction()
{
    const QZBusyButtons busy;
    QZGuard::RunVoid(scope + "OpenTransaction", [this] {
        if (!PairShown())
            return;
        QTreeWidgetItem *mainNode = ProductNode(*this, mainId);
        QTreeWidgetItem *secondNode = ProductNode(*this, secondId);
        if (QZTreeView::Info(mainNode).inTransaction == 1 || QZTreeView::Info(secondNode).inTransaction == 1) {
            Prompt::ShowMessage("Transaction has been already \"Opened\".");
            return;
        }
        if (Refused(!IsAvailable(*this, mainNode), mainNode) || Refused(!IsAvailable(*this, secondNode), secondNode))
            return;
        if (!IsProdPriceSet(mainId)) {
            Prompt::ShowMessage("Please set a price for the main product before opening a transaction.");
            ShowProductDetails(mainId);
            return;
        }
        if (Refused(HasOpenedTransaction(mainId), mainNode) || Refused(HasOpenedTransaction(secondId), secondNode))
            return;

        const int openedMain = mainId;
        const int mainType = QZTreeView::Info(mainNode).productType;
        int taken = 0;
        if (!QZChecks::Write(scope + "OpenTransaction",
                             [&] { taken = Opening(mainId, secondId, mainType).Write(); }))
            return;
        if (taken != 0) {
            // Another client put the product into a transaction between the checks and the writes.
            ShowUnavailable(taken == mainId ? mainNode : secondNode);
            InitTransactions();
            return;
        }

        const int role = Opening::SecondRole(mainType);
        QZNodeInfo second = QZTreeView::Info(secondNode);
        second.productType = role;
        second.inTransaction = 1;
        QZTreeView::SetInfo(secondNode, second);
        secondNode->setIcon(0, MainForm->MainTreeImageList->Icon(5 + role, 5 + role));
        QZNodeInfo main = QZTreeView::Info(mainNode);
        main.inTransaction = 1;
        QZTreeView::SetInfo(mainNode, main);
        MainForm->TreeView2->MoveNode(secondNode, mainNode);
        QCoreApplication::processEvents();
        // The messages just run may have rebuilt the tree: the node is found again.
        FillTransactionTab(GetNodeById(openedMain, "products"));
        mainFormDomusterra->InitMainTree();
    });
}

void QZMainFormTransactions::AbortTransaction()
{
    const QZBusyButtons busy;
    QZGuard::RunVoid(scope + "AbortTransaction", [this] {
        QTreeWidgetItem *mainNode = GetNodeById(mainId, "products");
        QTreeWidgetItem *secondNode = GetNodeById(secondId, "products");
        // An opened pair that cannot be aborted stays shown, ready for "Finalize".
        if (mainNode && QZTreeView::Info(mainNode).inTransaction == 1) {
            Abortion abortion(QZTreeView::Info(mainNode).id, QZTreeView::Info(secondNode).id);
            bool aborted = false;
            if (!QZChecks::Write(scope + "AbortTransaction", [&] { aborted = abortion.Run(); }))
                return;
            if (!aborted) {
                Prompt::ShowMessage(partlyFinalized);
                return;
            }
            // The pair is gone by now: whatever follows, the page no longer shows it.
            try {
                abortion.RemoveKept();
            } catch (const std::exception &error) {
                QZGuard::Log(scope + "AbortTransaction", error);
                Prompt::ShowMessage("The transaction has been aborted, but its taxes or contracts could not be "
                                    "removed.\n\n"
                                    + QZGuard::MessageOf(error));
            }
        }
        mainId = 0;
        secondId = 0;
        MainForm->ListView2->clear();
        MainForm->ListView3->clear();
        InitTransactions();
        mainFormDomusterra->InitMainTree();
    });
}
