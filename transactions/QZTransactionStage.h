#pragma once

// The stage at which the rows kept with a transaction (its taxes, contracts and details text) are
// written: the opened transaction of the Transaction Details page, or a finalized one of the
// transaction-details dialog.
enum class QZTransactionStage { Opened, Finalized };

namespace QZTransactionStages
{
// The transaction's agent, as read under the caller's locks, is the logged-in agent; else the
// write is refused (EQZRefused): another client handed it over.
void Yours(int agentId);
// Under the caller's locks of every table of a pair (QZArchiveStore::tables): the transaction is
// still there, is the logged-in agent's, and is opened (its pair neither finalized nor partly
// finalized) or finalized whole, as stage says. Else the write is refused (EQZRefused) with what
// changed.
void Check(int transactionId, QZTransactionStage stage);
}
