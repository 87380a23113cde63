#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>

#include <optional>

class QTreeWidgetItem;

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
    // The product's agent; none when it could not be read, which was told.
    virtual std::optional<int> GetAgentId(int /*productId*/) { return 0; }
    virtual void InitTransactionDetails() {}
    // The first node of the Transactions tab's tree TreeView2 with that id whose table name
    // begins with tableName; none when there is none.
    virtual QTreeWidgetItem *GetNodeById(int /*id*/, const QString & /*tableName*/) { return nullptr; }

    static QZTransactionsLink &Default();
};
