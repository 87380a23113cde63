#pragma once

#include "foundation/QZChangeUnit.h"
#include "transactions/QZTransactionStage.h"

#include <QString>

#include <optional>

class QZListView;

// A transaction's contract documents in a one-column list: the Transaction Details page's and
// the transaction-details dialog's. Each row carries its trans_contracts row.
class QZContractList
{
public:
    explicit QZContractList(QZListView *list);

    void Fill(int transactionId) const;
    // The selected documents taken off the transaction after a question, once its stage is looked
    // at again under the locks; a failed write is logged under scope and told. How the removal
    // ended; none when nothing was asked to go.
    std::optional<QZChange::Outcome> Remove(int transactionId, QZTransactionStage stage,
                                            const QString &scope) const;

private:
    QZListView *list;
};
