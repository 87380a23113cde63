/*
 * Finalizes one pair of products. Run hands Finalize to QZPairStates::Change, with Finalized as
 * the state aimed at, and Finalize works on the state it finds. For an Opened or PartlyFinalized
 * pair, it first checks that the archive row still names this pair and belongs to the user's
 * agent. If the row is not yet executed, it copies the missing live rows, marks the row executed,
 * and then deletes the live rows and both products; if the row is already executed, it deletes
 * only what remains. Within each branch, Live reads the live rows once, and that same map feeds
 * both the copying and the removal.
 */
#include "transactions/QZFinalization.h"

#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionStage.h"

#include <algorithm>

QZFinalization::QZFinalization(int transaction, int mainProduct, int secondProduct)
    : transactionId(transaction), mainId(mainProduct), secondId(secondProduct)
{
}

QZPairState QZFinalization::Run() const
{
    return QZPairStates::Change(mainId, secondId, QZPairState::Finalized,
                                [this](QZPairState &found) { Finalize(found); });
}

void QZFinalization::Finalize(QZPairState &found) const
{
    // Any other state found is left as it is, and nothing is read or written.
    if (found != QZPairState::Opened && found != QZPairState::PartlyFinalized)
        return;
    const std::optional<QZFinalizingRow> row = QZArchiveStore::Row(transactionId);
    if (!row || row->mainId != mainId || row->secondId != secondId) {
        found = QZPairState::Gone;
        return;
    }
    // A pair handed over meanwhile is its new agent's to finalize, also one that stopped partway.
    QZTransactionStages::Yours(row->agentId);
    if (row->executed == 0) {
        if (!StillOpened(*row)) {
            found = QZPairState::PartlyOpened;
            return;
        }
        // An opened pair was found to have no copies.
        const bool begun = found == QZPairState::PartlyFinalized;
        const LiveRows live = Live();
        for (const QZArchiveKind kind : QZArchiveStore::kinds)
            QZArchiveStore::CopyMissing(kind, mainId, secondId, live.value(kind), begun);
        QZArchiveStore::MarkExecuted(transactionId);
        RemoveLive(live);
    } else if (!RemainInPair()) {
        found = QZPairState::Gone;
    } else {
        RemoveLive(Live());
    }
}

bool QZFinalization::StillOpened(const QZFinalizingRow &row) const
{
    const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
    // A product that is already deleted leaves fewer than two, which counts as not opened.
    if (products.size() != 2)
        return false;
    for (const QZProductCodes &product : products) {
        // The main product's code is its type + 1, the second's that of its role beside it.
        if (!product.InPair(mainId, secondId) || product.code != row.type + (product.id == mainId ? 1 : 2))
            return false;
    }
    return true;
}

bool QZFinalization::RemainInPair() const
{
    const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
    return std::all_of(products.begin(), products.end(),
                       [this](const QZProductCodes &product) { return product.InPair(mainId, secondId); });
}

QZFinalization::LiveRows QZFinalization::Live() const
{
    LiveRows live;
    // Every kind gets an entry, empty or not, so value(kind) in the callers finds the rows read
    // here.
    for (const QZArchiveKind kind : QZArchiveStore::kinds)
        live.insert(kind, QZArchiveStore::LiveRows(kind, mainId, secondId));
    return live;
}

void QZFinalization::RemoveLive(const LiveRows &live) const
{
    for (const QZArchiveKind kind : QZArchiveStore::kinds)
        QZArchiveStore::DeleteLive(kind, mainId, secondId, live.value(kind));
    QZArchiveStore::DeleteProduct(secondId);
    QZArchiveStore::DeleteProduct(mainId);
}
