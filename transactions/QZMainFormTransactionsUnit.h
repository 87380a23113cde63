#pragma once

#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZTreeReadingUnit.h"

#include <QString>

#include <functional>
#include <optional>

class QTreeWidgetItem;

// The controller of the main window's Transactions tab: the tree TreeView2 of the logged-in
// agent's categories, free products and opened transactions, and the "Transaction" page with
// the main product in ListView2 and the second one in ListView3. The catalogue reaches it
// through the transactions link, which it installs itself in.
class QZMainFormTransactions : public QZTransactionsLink
{
public:
    // The main product's price as the "Transaction" page shows it: the base of percent taxes.
    double mainPrice = 0;

    // Resets the whole tab and rebuilds its tree.
    void InitTransactions() override;
    // A tree that could not be read says so and stays empty and greyed, the "Transaction" pages with
    // it, until the next EnsureTree; one that was read leaves them usable.
    void InitTree();
    // Reads the tree again, with the tab's lists, when its last reading failed: the user turned to it.
    void EnsureTree();
    // Reads the whole tab again, the tree, its lists and pages, and shows again the node that was
    // current: the tab may no longer agree with the database.
    void ReadTabAgain();
    // ReadTabAgain once the action is over, for a row that the tab still offers and that another
    // client took away: not again for what that reading finds gone.
    void ReadTabAgainAfterAction();
    // The tree's change event: a product node shows what it stands for; with no node (the current
    // node left the tree) the "Transaction" pages are emptied. A product that could not be shown
    // leaves them empty and the tree with no node selected.
    void TreeView2Change(QTreeWidgetItem *node);
    // A node of the tree dropped at (x, y), viewport coordinates; the selected node was dragged.
    void TreeView2DragDrop(int x, int y);
    bool IsChildNode(QTreeWidgetItem *node, QTreeWidgetItem *other);
    QTreeWidgetItem *GetFirstChildTV2(QTreeWidgetItem *node);
    QTreeWidgetItem *GetNodeById(int id, const QString &table) override;
    int GetSelectedProdCatId();
    // Changes the type (0 to 3) of the selected free product.
    void SetProductType(int type);
    void ShowProductDetails(int productId);
    void ShowOwnerDetails(int productId);
    // The "Transaction" page: a pair initiated from a drop, opened, and aborted.
    void InitiateTransaction(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    void OpenTransaction();
    // Drops the pair shown; an opened one frees its products and loses its row, taxes and contracts.
    void AbortTransaction();
    // The "Transaction" page: the opened pair moved into the archive and its row marked executed,
    // and the check that both products of a pair are shown (else the missing one is asked for).
    void FinalizeTransaction();
    bool PairShown();

    bool IsMainProduct(int type);
    // The price of the product selected in the tree; 0 for anything else, and none when it could
    // not be read, which was told.
    std::optional<double> GetCurrentProductPrice();
    // -1 without a details row, 0 for a NULL price; raises on failure, so that a page shows no
    // price it could not read.
    double GetProductPrice(int productId);
    double GetProductPrice2(int productId);
    // "0" without a details row; raises on failure.
    QString GetProductCurrency(int productId);
    QString GetProductCurrency2(int productId);
    // The checks before a pair is paired or opened: none when the product could not be read, which
    // was told.
    std::optional<bool> IsProdPriceSet(int productId);
    std::optional<bool> HasOpenedTransaction(int productId);
    std::optional<bool> IsPublic(int productId);
    std::optional<int> GetAgentId(int productId) override;
    // transactionId when set, else the row of the pair mainId, secondId; 0 when none, and none
    // when it could not be read, which was told.
    std::optional<int> GetTransactionId();
    // transactionId 0 stands for the transaction shown.
    bool TaxIsAssigned(const QString &name, int transactionId);
    double PercentOfMainPrice(double percent);
    // A finalized transaction of the user's own, or of his sub agents' (subAgents) as an active
    // Administrator, checked again under the change's locks (QZFinalizedChanges); a refusal is told.
    void ActivateTransaction(int id, bool subAgents = false);
    void DeactivateTransaction(int id, bool subAgents = false);
    // Only a deactivated transaction, with everything kept for it.
    void DeleteTransaction(int id, bool subAgents = false);

    // The fills of the "Transaction" page empty what they show before they fill it, and set the
    // ids it acts on only with rows read. A row that could not be read, or is gone, leaves it
    // empty, and is told (QZPageFill); one that could not be read leaves both pages greyed until a
    // fill reads or the tab's tree is read again.
    // Shows what a product node of the tree stands for: the product alone, or its pair with the
    // "Transaction Details" page of their transaction.
    void FillTransactionTab(QTreeWidgetItem *node);
    // Shows one product in the list of its type; the other list stays.
    void FillTabSimpleProd(int productId) override;
    // Shows a pair, and the id of its transaction when it has one; the "Transaction Details" page
    // is emptied.
    void FillTabTransactionData(int mainProductId, int secondProductId);

    // The "Transaction Details" page: the tax catalogue's combo, the transaction's taxes with
    // their totals, and its details text.
    void FillCombobox2();
    void FillListView5();
    void EmptyTabTransactionDetails();
    void ComputeTotalValues() override;
    // The page of transactionId, as a step of FillTransactionTab: false when the transaction is
    // gone; raises when it cannot be read.
    bool FillTabTransactionDetails();
    void SaveTransactionDetails();
    void AddNewTax();
    void DeleteTransTaxes();
    // The "Transaction Details" page's contract documents and the assign dialog over them.
    void FillListView4();
    void DeleteTransContracts();
    void ShowAssignContToTransForm();
    // The "Finalized Transactions" page: the agent's own active finalized transactions.
    void FillListView9() override;
    void DeactivateCurrentTrs();
    // The Calculator page's equation list ListView7.
    void FillListView7();
    // "Compute": the selected equation, asking for the price when it holds the price token.
    void ShowEqRequestVariableValForm();
    // "Edit": the editor on the selected equation.
    void ShowAddEquationForm();
    void DeleteEquation(int id);
    // "Delete": every selected equation, without a question.
    void DeleteSelectedEq();
    // The "Possible Offers" page.
    void EmptyTabPossibleOffers();
    void CheckAllFields();
    void UncheckAllFields();
    void FindPossibleOffers();
    void FindProdOffers(int productId);
    // The "Finalized Transactions" page's details dialog, and its refill after an archived change.
    void ShowTransactionDetailsForm();
    void InitTransactionDetails() override;

private:
    // The "Transaction" page shows the product of the node; any other node asks for nothing.
    bool Shows(const QTreeWidgetItem *node) const;
    // The tab's lists that its tree comes with: the tax catalogue's combo, the equations and the
    // finalized transactions; none after a tree that could not be read.
    void ReadLists();
    // The "Transaction" and "Transaction Details" pages, which show the pair or a product and act
    // on them: their tab pages.
    static QZPageFill::Page TransactionPages();
    // Both pages empty, and no id shown.
    void EmptyTransactionPages();
    // QZPageFill::Fill of the "Transaction" page under method: a row that show finds gone leaves
    // the tree as well.
    bool FillPage(const QString &method, const QZPageFill::Row &row, const std::function<void()> &empty,
                  const std::function<bool()> &show);
    // After a change of the transaction's rows: one refused under its locks, as the transaction
    // changed meanwhile, has the tab read again. True then.
    bool ReadAgainWhenRefused(std::optional<QZChange::Outcome> outcome);
    // The steps of the fills: false when a row is gone; they raise when one cannot be read.
    bool ShowProduct(int productId);
    bool ShowPair(int mainProductId, int secondProductId);
    bool ShowOpenedPair(int mainProductId, int secondProductId);
    // A main product whose partner is gone because the finalization of their pair stopped before
    // its last step: the page keeps the pair, so that "Finalize" completes it. False for any other.
    bool FillPartlyFinalized(int mainProductId);
    // The details page's header says that the pair shown is partly finalized.
    void ShowPartlyFinalized();

    QZTreeReading treeReading{"The transactions", TransactionPages};
    // A reading of the tab is asked for or under way.
    bool readingAgain = false;
};

// Made when the program loads; lives until the process ends.
extern QZMainFormTransactions *mainFormTransactions;
