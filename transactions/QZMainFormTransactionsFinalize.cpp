#include "transactions/QZMainFormTransactionsUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZBusyButtons.h"

#include <QCoreApplication>

namespace
{
const QString scope = "QZMainFormTransactions::FinalizeTransaction";
const QString notOpened = "Please \"Open\" the transaction before to \"Finalize\" it.";

// Moves an opened pair into the archive while no other client can touch it: the copies
// first, then the live rows, the executed mark, and the products last. Until the products
// go the pair stays in the tree, so a run that stops part-way is completed by the next one.
class Finalization
{
public:
    Finalization(int transaction, int mainProduct, int secondProduct)
        : transactionId(transaction), mainId(mainProduct), secondId(secondProduct)
    {
    }

    // false when the row and the products are no longer this opened pair.
    bool Run() const
    {
        const QZArchiveLocks locks;
        const std::optional<QZFinalizingRow> row = QZArchiveStore::Row(transactionId);
        if (!row || !StillOpened(*row))
            return false;
        // An executed row whose products remain was left by a run that stopped at their delete.
        if (row->executed == 0) {
            Archive();
            for (const QZArchiveKind kind : QZArchiveStore::kinds)
                QZArchiveStore::DeleteLive(kind, mainId, secondId);
            QZArchiveStore::MarkExecuted(transactionId);
        }
        QZArchiveStore::DeleteProducts(mainId, secondId);
        return true;
    }

private:
    // Both products still carry the row's codes: another client may have aborted the pair.
    bool StillOpened(const QZFinalizingRow &row) const
    {
        if (row.mainId != mainId || row.secondId != secondId)
            return false;
        const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
        if (products.size() != 2)
            return false;
        for (const QZProductCodes &product : products) {
            const bool main = product.id == mainId;
            // The main product's code is its type + 1, the second's that of its role beside it.
            if (product.executed != 1 || product.code != row.type + (main ? 1 : 2)
                || product.partnerId != (main ? secondId : mainId))
                return false;
        }
        return true;
    }

    // Copies each kind that still has live rows; an interrupted run of this pair may have
    // left copies of them, which go first. On a failure nothing live has gone yet, so this
    // run's copies are taken back.
    void Archive() const
    {
        QList<QZArchiveKind> copied;
        try {
            for (const QZArchiveKind kind : QZArchiveStore::kinds) {
                if (!QZArchiveStore::HasLive(kind, mainId, secondId))
                    continue;
                copied.append(kind);
                QZArchiveStore::DeleteCopies(kind, mainId, secondId);
                QZArchiveStore::Copy(kind, mainId, secondId);
            }
        } catch (const std::exception &) {
            for (const QZArchiveKind kind : std::as_const(copied))
                QZGuard::RunVoid(scope, [this, kind] { QZArchiveStore::DeleteCopies(kind, mainId, secondId); });
            throw;
        }
    }

    const int transactionId;
    const int mainId;
    const int secondId;
};
}

void QZMainFormTransactions::FinalizeTransaction()
{
    const QZBusyButtons busy;
    QZGuard::RunVoid(scope, [this] {
        if (!PairShown())
            return;
        // Without its row the pair would be archived under no transaction.
        if (QZTreeView::Info(GetNodeById(mainId, "products")).inTransaction == 0
            || QZTreeView::Info(GetNodeById(secondId, "products")).inTransaction == 0 || transactionId == 0) {
            Prompt::ShowMessage(notOpened);
            return;
        }
        if (Prompt::YesNo("Do you want to \"Finalize\" this transaction?", "Confirmation!") != Prompt::Answer::Yes)
            return;
        const Finalization finalization(transactionId, mainId, secondId);
        bool finalized = false;
        if (!QZChecks::Write(scope, [&] { finalized = finalization.Run(); })) {
            InitTransactions();
            return;
        }
        if (!finalized) {
            Prompt::ShowMessage(notOpened);
            InitTransactions();
            return;
        }
        QCoreApplication::processEvents();
        InitTransactions();
        mainFormDomusterra->InitMainTree();
    });
}

bool QZMainFormTransactions::PairShown()
{
    if (mainId == 0) {
        Prompt::ShowMessage("Please select the \"Main Product\".");
        return false;
    }
    if (secondId == 0) {
        Prompt::ShowMessage("Please select the \"Second Product\".");
        return false;
    }
    return true;
}
