#pragma once

#include "catalogue/QZTransactionsLinkUnit.h"

#include <QStringList>

// Stands in for the transactions controller while it lives: records each call by name (with
// its product id where it takes one) and answers GetAgentId with agentId. Tests set the ids.
class RecordingTransactions : public QZTransactionsLink
{
public:
    RecordingTransactions();
    ~RecordingTransactions() override;
    RecordingTransactions(const RecordingTransactions &) = delete;
    RecordingTransactions &operator=(const RecordingTransactions &) = delete;

    void InitTransactions() override;
    void FillTabSimpleProd(int productId) override;
    void ComputeTotalValues() override;
    void FillListView9() override;
    std::optional<int> GetAgentId(int productId) override;
    void InitTransactionDetails() override;

    QStringList calls;
    int agentId = 0;

private:
    QZTransactionsLink *previous;
};
