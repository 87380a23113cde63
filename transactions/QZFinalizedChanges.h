#pragma once

// What the lists of finalized transactions do to one.
enum class QZFinalizedAction { Activate, Deactivate, Delete };

// A finalized transaction activated, deactivated or deleted with everything kept for it, under
// the locks of every table of a pair and of users. Nothing is written, and the change is refused
// (EQZRefused) with what changed, unless the transaction is still there, finalized whole (no
// product of its pair is left: a pair whose finalization stopped is completed by "Finalize"
// first), still the user's to change and, to be deleted, inactive. The user's to change: his own
// transaction, or, from the window of his sub agents' ones, one that the window lists as users
// holds them now (QZSubAgentsScope), while he is an active Administrator as stored now.
namespace QZFinalizedChanges
{
void Run(int transactionId, QZFinalizedAction action, bool subAgents);
}
