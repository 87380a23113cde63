#pragma once

#include "platform/replaceable/Replaceable.h"

// What the catalogue uses of the transactions controller. The controller derives from this
// and installs itself with Replace; until then every call does nothing and the ids stay 0.
class QZTransactionsLink : public Replaceable<QZTransactionsLink>
{
public:
    virtual ~QZTransactionsLink() = default;

    // The products and the opened transaction shown on the Transactions tab; 0 when none.
    int mainId = 0;
    int secondId = 0;
    int transactionId = 0;

    virtual void InitTransactions() {}
    virtual void FillTabSimpleProd(int /*productId*/) {}
    virtual void ComputeTotalValues() {}
    virtual void FillListView9() {}
    virtual int GetAgentId(int /*productId*/) { return 0; }
    virtual void InitTransactionDetails() {}

    static QZTransactionsLink &Default();
};
