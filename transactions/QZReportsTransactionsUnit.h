#pragma once

// The printed report of finalized transactions: runs "FinalizedTransReport" of
// "ReportsTransactions.rav" in the program folder.
namespace QZReportsTransactions
{
// The logged-in user's finalized transactions, active (activated), deactivated or both, and
// with subAgents those of every agent below him too. Neither state chosen means the active
// ones. A failure is logged only.
void FinalizedTransactions(bool activated, bool deactivated, bool subAgents);
}
