/*
 * Classifies a pair from its products' codes, its transactions rows and its archived copies, and
 * runs changes of a pair under locks until they end. Of checks three things in order: no claimed
 * product, an executed row or an archived copy, and then how many products are claimed. Change
 * calls Of again on each run and passes the state found to the caller's change. Told and
 * PartlyFinalized give the texts shown to the user.
 */
#include "transactions/QZPairState.h"

#include "catalogue/QZArchiveCopies.h"
#include "foundation/QZChangeUnit.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionsStore.h"

#include <algorithm>
#include <optional>

namespace QZPairStates
{
QZPairState Of(int mainId, int secondId)
{
    const QList<QZProductCodes> products = QZArchiveStore::Codes(mainId, secondId);
    // Between 0 and 2: the products claimed for each other.
    const auto claimed = std::count_if(products.begin(), products.end(), [=](const QZProductCodes &product) {
        return product.InPair(mainId, secondId);
    });
    const QList<QZPairRow> rows = QZTransactionsStore::RowsOfPair(mainId, secondId);
    const bool executed = std::any_of(rows.begin(), rows.end(), [](const QZPairRow &row) { return row.executed != 0; });
    // Finalize deletes the main product last: with both gone, nothing of the pair is left to move.
    if (claimed == 0)
        return products.isEmpty() && executed ? QZPairState::Finalized : QZPairState::Gone;
    if (executed || QZArchiveCopies::Any(mainId, secondId))
        return QZPairState::PartlyFinalized;
    return claimed == 2 ? QZPairState::Opened : QZPairState::PartlyOpened;
}

QZPairState Change(int mainId, int secondId, QZPairState leaves, const std::function<void(QZPairState &found)> &change)
{
    std::optional<QZPairState> found;
    QZChange::RunToEnd([&](bool) {
        const QZTableLocks locks(QZArchiveStore::tables);
        const QZPairState now = Of(mainId, secondId);
        // A later run that finds the state the change leaves means the previous run's writes
        // landed, so it writes nothing. found keeps the earlier state.
        if (found && now == leaves)
            return;
        found = now;
        change(*found);
    });
    return *found;
}

QString Told(QZPairState state)
{
    if (state == QZPairState::Finalized)
        return "This transaction has already been finalized, maybe by another user.";
    // Empty for Opened, PartlyOpened and PartlyFinalized.
    return state == QZPairState::Gone ? QZTransactionsStore::gone : QString();
}

QString PartlyFinalized(const QString &refused)
{
    // With refused "aborted", for example, the text reads "...cannot be aborted any more...".
    return "This transaction has been partly finalized and cannot be " + refused
           + " any more.\n\nPlease \"Finalize\" it again to complete its finalization.";
}
}
