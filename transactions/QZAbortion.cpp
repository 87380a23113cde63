/*
 * Run passes the pair's ids and QZPairState::Gone to QZPairStates::Change, with Abort as the step
 * run on the state found; Abort may turn that state into Gone.
 */
#include "transactions/QZAbortion.h"

#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionStage.h"
#include "transactions/QZTransactionsStore.h"

QZAbortion::QZAbortion(int transaction, int mainProduct, int secondProduct)
    : transactionId(transaction), mainId(mainProduct), secondId(secondProduct)
{
}

QZPairState QZAbortion::Run() const
{
    return QZPairStates::Change(mainId, secondId, QZPairState::Gone, [this](QZPairState &found) { Abort(found); });
}

void QZAbortion::Abort(QZPairState &found) const
{
    if (found != QZPairState::Opened && found != QZPairState::PartlyOpened)
        return;
    const QList<QZPairRow> rows = QZTransactionsStore::RowsOfPair(mainId, secondId);
    // An id of 0 skips the lookup. A found row must belong to the user; no row while the pair
    // still has rows means Gone, and no rows at all goes on to free the products.
    if (const auto row = transactionId != 0 ? QZTransactionsStore::Keys(transactionId) : std::nullopt) {
        QZTransactionStages::Yours(row->agentId);
    } else if (!rows.isEmpty()) {
        found = QZPairState::Gone;
        return;
    }
    for (const QZPairRow &row : rows)
        QZTransactionsStore::DeleteOpened(row.id);
    QZTransProductsStore::Release(secondId, mainId);
    QZTransProductsStore::Release(mainId, secondId);
}
