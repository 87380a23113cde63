/*
 * Starts, opens and aborts a transaction between a main product and a second product in the
 * transactions tree. InitiateTransaction checks a dragged pair and puts it on the tab through
 * FillTabTransactionData. OpenTransaction checks the shown pair again and writes it through
 * QZOpening inside QZChange::Attempt, then marks both nodes, retypes and re-icons the second and
 * nests it under the main. AbortTransaction runs QZAbortion and resets the tab. The shared state
 * is the controller's mainId, secondId and transactionId, which the tab's show methods set before
 * these actions read them. A check that could not be read gives an empty optional, which stops the
 * action.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZAbortion.h"
#include "transactions/QZBusyButtons.h"
#include "transactions/QZOpening.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <optional>

namespace
{
const QString scope = "QZMainFormTransactions::";
const QString pairs = "Please choose one of this:\n"
                      "    \"Seller\" with \"Buyer\"\n"
                      "    \"Seller\" with \"Ask to Rent\"\n"
                      "    \"Offer for Rent\" with \"Buyer\"\n"
                      "    \"Offer for Rent\" with \"Ask to Rent\"";
const QString partlyAborted = "The transaction may have been aborted only in part.\n\nPlease \"Abort\" it again to complete it.";

void ShowUnavailable(const QTreeWidgetItem *node)
{
    Prompt::ShowMessage("Product \"" + node->text(0) + "\" is not anymore available for transaction.");
}

// A product that may not take part any more is refused and its node leaves the tree; a page that
// shows it has the tab read again. One that could not be read (none, which was told) stops the
// action too.
bool Refused(QZMainFormTransactions &controller, std::optional<bool> refused, QTreeWidgetItem *node)
{
    // Returns true to stop: for nullopt because the read failed, and for true after the node is
    // dropped. Only false lets the caller go on. Example: nullopt leaves the node in place and
    // returns true.
    if (refused && *refused) {
        // The id is taken before the node is freed on the next lines, since it is needed
        // afterwards.
        const int id = QZTreeView::Info(node).id;
        ShowUnavailable(node);
        delete node;
        if (id == controller.mainId || id == controller.secondId)
            controller.ReadTabAgainAfterAction();
    }
    return !refused || *refused;
}

// Another agent's product counts only while it is public; none when that could not be read.
std::optional<bool> IsUnavailable(QZMainFormTransactions &controller, const QTreeWidgetItem *node)
{
    const QZNodeInfo info = QZTreeView::Info(node);
    // The current user's own products are never unavailable here, and no read is made for them.
    if (info.agentId == mainConfig->currentUserId)
        return false;
    const std::optional<bool> isPublic = controller.IsPublic(info.id);
    // A product that is not public counts as unavailable (true); a failed read passes on as
    // nullopt.
    return isPublic ? std::optional(!*isPublic) : std::nullopt;
}

QTreeWidgetItem *ProductNode(QZMainFormTransactions &controller, int productId)
{
    // A missing node throws instead of returning null, so callers use the result without checking
    // it.
    QTreeWidgetItem *node = controller.GetNodeById(productId, "products");
    if (!node)
        throw Exception(QString("Product %1 has no node in the tree.").arg(productId));
    return node;
}
}

void QZMainFormTransactions::InitiateTransaction(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    QZGuard::RunVoid(scope + "InitiateTransaction", [this, dragged, target] {
        const QZNodeInfo one = QZTreeView::Info(dragged);
        const QZNodeInfo other = QZTreeView::Info(target);
        // Either product already marked in a transaction ends the drop before any read.
        if (one.inTransaction == 1 || other.inTransaction == 1) {
            Prompt::ShowMessage(
                "You cannot initiate a transaction for a product that has already executed a transaction.");
            return;
        }
        if (one.productType == other.productType) {
            Prompt::ShowMessage("You choose two products of the same type.\n" + pairs);
            return;
        }
        // The pair needs one main type (0 or 2) and one other. Example: types 0 and 2 pass the
        // check above but fail here.
        if (IsMainProduct(one.productType) == IsMainProduct(other.productType)) {
            Prompt::ShowMessage("You choose a combination between \"Seller\" and \"Offer for Rent\" or \"Buyer\" and "
                                "\"Ask to Rent\".\n\nPlease choose one of this two combinations:\n"
                                + pairs);
            return;
        }
        // The || stops at the first refusal, so a deleted node is never passed on. Availability of
        // both products is checked before either one's opened state.
        if (Refused(*this, IsUnavailable(*this, dragged), dragged)
            || Refused(*this, IsUnavailable(*this, target), target)
            || Refused(*this, HasOpenedTransaction(one.id), dragged)
            || Refused(*this, HasOpenedTransaction(other.id), target))
            return;
        if (Prompt::YesNo("Do you want to initiate a new transaction.", "Confirmation!") != Prompt::Answer::Yes)
            return;
        // The arguments are ordered by role, so the main product always fills the main list.
        if (IsMainProduct(one.productType))
            FillTabTransactionData(one.id, other.id);
        else
            FillTabTransactionData(other.id, one.id);
        MainForm->PageControl3->setCurrentIndex(0);
    });
}

void QZMainFormTransactions::OpenTransaction()
{
    // The buttons stay busy for the whole call, including the prompts inside the guard.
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
        if (Refused(*this, IsUnavailable(*this, mainNode), mainNode)
            || Refused(*this, IsUnavailable(*this, secondNode), secondNode))
            return;
        // An empty result means the price could not be read, and the action stops without a
        // further message.
        const std::optional<bool> priced = IsProdPriceSet(mainId);
        if (!priced)
            return;
        if (!*priced) {
            Prompt::ShowMessage("Please set a price for the main product before opening a transaction.");
            ShowProductDetails(mainId);
            return;
        }
        // These are the last checks before the write, after the price prompt.
        if (Refused(*this, HasOpenedTransaction(mainId), mainNode)
            || Refused(*this, HasOpenedTransaction(secondId), secondNode))
            return;

        // The id is copied because processEvents below may run handlers that refill the tab and
        // change mainId.
        const int openedMain = mainId;
        const int mainType = QZTreeView::Info(mainNode).productType;
        QZOpening opening(mainId, secondId, mainType,
                          {mainConfig->currentUserId, mainConfig->currentUserName, mainConfig->currentUserPath});
        // It stays 0 when both products were taken. Otherwise it holds the id of the product found
        // already in a transaction.
        int taken = 0;
        const QZChange::Outcome outcome =
            QZChange::Attempt(scope + "OpenTransaction", QString(), [&] { taken = opening.Run(); });
        // A refused write rebuilds the whole tab. Any outcome other than Written then stops.
        if (outcome == QZChange::Outcome::Refused)
            InitTransactions();
        if (outcome != QZChange::Outcome::Written)
            return;
        if (taken != 0) {
            // Another client put the product into a transaction between the checks and the writes.
            ShowUnavailable(taken == mainId ? mainNode : secondNode);
            InitTransactions();
            return;
        }

        // The second product takes the role that SecondRole derives from the main type, and its
        // icon index is 5 plus that role.
        const int role = QZOpening::SecondRole(mainType);
        QZNodeInfo second = QZTreeView::Info(secondNode);
        second.productType = role;
        second.inTransaction = 1;
        QZTreeView::SetInfo(secondNode, second);
        secondNode->setIcon(0, MainForm->MainTreeImageList->Icon(5 + role, 5 + role));
        QZNodeInfo main = QZTreeView::Info(mainNode);
        main.inTransaction = 1;
        QZTreeView::SetInfo(mainNode, main);
        // Nesting the second under the main is what lets FillTransactionTab find the pair from
        // either node.
        MainForm->TreeView2->MoveNode(secondNode, mainNode);
        QCoreApplication::processEvents();
        // The messages just run may have rebuilt the tree: the node is found again.
        FillTransactionTab(GetNodeById(openedMain, "products"));
        // The main tree is rebuilt too, so it shows the new transaction state.
        mainFormDomusterra->InitMainTree();
    });
}

void QZMainFormTransactions::AbortTransaction()
{
    const QZBusyButtons busy;
    QZGuard::RunVoid(scope + "AbortTransaction", [this] {
        QTreeWidgetItem *mainNode = GetNodeById(mainId, "products");
        // The abort is written only while the main node exists and is marked in a transaction.
        // Otherwise the code only clears the tab.
        if (mainNode && QZTreeView::Info(mainNode).inTransaction == 1) {
            // The value stays Gone if the abortion does not set it.
            QZPairState found = QZPairState::Gone;
            // A failed write stops here and leaves the tab as it was.
            if (!QZChange::Write(scope + "AbortTransaction", partlyAborted,
                                 [&] { found = QZAbortion(transactionId, mainId, secondId).Run(); }))
                return;
            // A pair whose finalization has begun stays shown, ready for "Finalize"; one that
            // another client finalized or aborted meanwhile is told, and the tab and the trees
            // show it as it is now.
            if (found == QZPairState::PartlyFinalized) {
                Prompt::ShowMessage(QZPairStates::PartlyFinalized("aborted"));
                return;
            }
            // An empty text for the found state means nothing to tell.
            if (const QString told = QZPairStates::Told(found); !told.isEmpty())
                Prompt::ShowMessage(told);
        }
        // The shown pair is forgotten before the tree and tab are rebuilt.
        mainId = 0;
        secondId = 0;
        MainForm->ListView2->clear();
        MainForm->ListView3->clear();
        InitTransactions();
        mainFormDomusterra->InitMainTree();
    });
}
