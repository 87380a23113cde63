#pragma once

#include <QString>

class QZListView;

// A transaction's contract documents in a one-column list: the Transaction Details page's and
// the transaction-details dialog's. Each row carries its trans_contracts row.
class QZContractList
{
public:
    explicit QZContractList(QZListView *list);

    void Fill(int transactionId) const;
    // The selected documents deleted after a question; a failed write is logged under scope and
    // told. True when anything was asked to go.
    bool Remove(const QString &scope) const;

private:
    QZListView *list;
};
