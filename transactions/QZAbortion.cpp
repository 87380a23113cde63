#include "transactions/QZAbortion.h"

#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionsStore.h"

QZAbortion::QZAbortion(int mainProduct, int secondProduct) : mainId(mainProduct), secondId(secondProduct)
{
}

QZPairState QZAbortion::Run() const
{
    return QZPairStates::Change(mainId, secondId, QZPairState::Gone, [this](QZPairState &found) {
        if (found != QZPairState::Opened && found != QZPairState::PartlyOpened)
            return;
        for (const QZPairRow &row : QZTransactionsStore::RowsOfPair(mainId, secondId))
            QZTransactionsStore::DeleteOpened(row.id);
        QZTransProductsStore::Release(secondId, mainId);
        QZTransProductsStore::Release(mainId, secondId);
    });
}
