/*
 * Refuses a write kept with a transaction by throwing EQZRefused. Yours compares the row's agent
 * with the logged-in user, and Check reads the row's keys and its pair's state.
 */
#include "transactions/QZTransactionStage.h"

#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZPairState.h"
#include "transactions/QZTransactionsStore.h"

namespace QZTransactionStages
{
void Yours(int agentId)
{
    if (agentId != mainConfig->currentUserId)
        throw EQZRefused(QZTransactionsStore::notYours);
}

void Check(int transactionId, QZTransactionStage stage)
{
    const std::optional<QZTransactionKeys> keys = QZTransactionsStore::Keys(transactionId);
    if (!keys)
        throw EQZRefused(QZTransactionsStore::gone);
    Yours(keys->agentId);
    const QZPairState state = QZPairStates::Of(keys->mainId, keys->secondId);
    if (state == QZPairState::PartlyFinalized)
        throw EQZRefused(QZPairStates::PartlyFinalized("changed"));
    // Example: Opened passes for an opened or partly opened pair, and Finalized only for a pair
    // finalized whole. A mismatch is told as gone unless the pair is already finalized.
    const bool atStage = stage == QZTransactionStage::Opened
                             ? state == QZPairState::Opened || state == QZPairState::PartlyOpened
                             : state == QZPairState::Finalized;
    if (!atStage)
        throw EQZRefused(state == QZPairState::Finalized ? QZPairStates::Told(state) : QZTransactionsStore::gone);
}
}
