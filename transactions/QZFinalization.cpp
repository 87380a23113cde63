#include "transactions/QZFinalization.h"

#include "foundation/QZChangeUnit.h"
#include "transactions/QZArchiveStore.h"

#include <algorithm>

QZFinalization::QZFinalization(int transaction, int mainProduct, int secondProduct)
    : transactionId(transaction), mainId(mainProduct), secondId(secondProduct)
{
}

bool QZFinalization::Run() const
{
    bool finalized = false;
    QZChange::RunToEnd([&](bool) { finalized = Once(); });
    return finalized;
}

bool QZFinalization::Once() const
{
    const QZTableLocks locks(QZArchiveStore::tables);
    const std::optional<QZFinalizingRow> row = QZArchiveStore::Row(transactionId);
    if (!row || row->mainId != mainId || row->secondId != secondId)
        return false;
    if (row->executed == 0) {
        if (!StillOpened(*row))
            return false;
        for (const QZArchiveKind kind : QZArchiveStore::kinds)
            QZArchiveStore::CopyMissing(kind, mainId, secondId);
        QZArchiveStore::MarkExecuted(transactionId);
    } else if (!PartlyFinalized()) {
        return false;
    }
    RemoveLive();
    return true;
}

bool QZFinalization::StillOpened(const QZFinalizingRow &row) const
{
    const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
    if (products.size() != 2)
        return false;
    for (const QZProductCodes &product : products) {
        // The main product's code is its type + 1, the second's that of its role beside it.
        if (!product.InPair(mainId, secondId) || product.code != row.type + (product.id == mainId ? 1 : 2))
            return false;
    }
    return true;
}

bool QZFinalization::PartlyFinalized() const
{
    const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
    return std::all_of(products.begin(), products.end(),
                       [this](const QZProductCodes &product) { return product.InPair(mainId, secondId); });
}

void QZFinalization::RemoveLive() const
{
    for (const QZArchiveKind kind : QZArchiveStore::kinds)
        QZArchiveStore::DeleteLive(kind, mainId, secondId);
    QZArchiveStore::DeleteProduct(secondId);
    QZArchiveStore::DeleteProduct(mainId);
}
