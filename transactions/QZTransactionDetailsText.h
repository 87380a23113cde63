#pragma once

#include "foundation/QZChangeUnit.h"
#include "transactions/QZTransactionStage.h"

#include <QString>

#include <optional>

// The free text kept with a transaction, as the Transaction Details page and the
// transaction-details dialog save it.
namespace QZTransactionDetailsText
{
// typed, trimmed at both ends, becomes the transaction's details; refused without a
// transaction or when the column cannot hold it, and under the write's locks when the
// transaction is no longer at its stage (QZTransactionStages::Check); a failed write logged under
// scope and told. How the write ended; none when it was refused before.
std::optional<QZChange::Outcome> Save(int transactionId, QZTransactionStage stage, const QString &typed,
                                      const QString &scope);
}
