/*
 * Saves a transaction's free text. With a transaction chosen and the trimmed text fitting the
 * column, the write runs through QZChange::Attempt under the locks of every pair table.
 */
#include "transactions/QZTransactionDetailsText.h"

#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionsStore.h"

namespace QZTransactionDetailsText
{
std::optional<QZChange::Outcome> Save(int transactionId, QZTransactionStage stage, const QString &typed,
                                      const QString &scope)
{
    if (transactionId == 0) {
        Prompt::ShowMessage("There is no transaction opened.");
        return std::nullopt;
    }
    const QString details = QZString::Trim(typed);
    if (!QZFieldCheck::Fits("Details", details, Schemator::QZSchema::ColumnType("transactions", "details")))
        return std::nullopt;
    // Check runs after the locks are taken and before SetDetails, so a stage that changed stops
    // the write before anything is stored.
    return QZChange::Attempt(scope, QString(), [&] {
        const QZTableLocks locks(QZArchiveStore::tables);
        QZTransactionStages::Check(transactionId, stage);
        QZTransactionsStore::SetDetails(transactionId, details);
    });
}
}
