#include "transactions/QZTransactionDetailsText.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZTransactionsStore.h"

namespace QZTransactionDetailsText
{
void Save(int transactionId, const QString &typed, const QString &scope)
{
    if (transactionId == 0) {
        Prompt::ShowMessage("There is no transaction opened.");
        return;
    }
    const QString details = QZString::Trim(typed);
    QZChecks::Write(scope, [transactionId, &details] { QZTransactionsStore::SetDetails(transactionId, details); });
}
}
