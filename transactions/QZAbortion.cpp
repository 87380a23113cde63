#include "transactions/QZAbortion.h"

#include "foundation/QZChangeUnit.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionsStore.h"

#include <algorithm>

QZAbortion::QZAbortion(int mainProduct, int secondProduct) : mainId(mainProduct), secondId(secondProduct)
{
}

bool QZAbortion::Run() const
{
    bool aborted = false;
    QZChange::RunToEnd([&](bool) { aborted = Once(); });
    return aborted;
}

bool QZAbortion::Once() const
{
    const QZTableLocks locks(QZArchiveStore::tables);
    const QList<QZPairRow> rows = QZTransactionsStore::RowsOfPair(mainId, secondId);
    if (QZArchiveStore::HasCopies(mainId, secondId)
        || std::any_of(rows.begin(), rows.end(), [](const QZPairRow &row) { return row.executed != 0; }))
        return false;
    for (const QZPairRow &row : rows)
        QZTransactionsStore::DeleteOpened(row.id);
    QZTransProductsStore::Release(secondId, mainId);
    QZTransProductsStore::Release(mainId, secondId);
    return true;
}
