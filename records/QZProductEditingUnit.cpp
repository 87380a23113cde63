/*
 * Lets a mode 0 edit go ahead only when QZChecks returns no refusal text; when it refuses, the
 * refusal is told and the windows of that mode are read again.
 */
#include "records/QZProductEditingUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSubsystemsUnit.h"

bool QZProductEditing::MayChange(int productId, int mode)
{
    if (mode == 1)
        return true;
    const auto refusal = QZChecks::ProductRefusalFor(mainConfig->currentUserId, productId);
    // No value means the check itself could not be read; an empty text means there is no refusal.
    if (!refusal)
        return false;
    if (refusal->isEmpty())
        return true;
    QZActionFailure::Tell(*refusal);
    ReadAgain(mode);
    return false;
}

void QZProductEditing::ReadAgain(int mode)
{
    if (mode != 1) {
        QZSubsystems::ReadTabsAgain();
        return;
    }
    QZTransactionsLink &transactions = QZTransactionsLink::Current();
    transactions.InitTransactionDetails();
    transactions.FillListView9();
}
