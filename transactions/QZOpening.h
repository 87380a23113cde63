#pragma once

#include "transactions/QZTransProductsStore.h"

#include <QList>
#include <QString>

class QZTableLocks;

// The agent who opens a transaction.
struct QZOpeningAgent
{
    int id = 0;
    QString username;
    QString path;
};

// Opens a transaction of a main and a second product for an agent, under the locks of every table
// of a pair, so that another client's opening, finalizing or aborting runs wholly before or after
// it. Each product is read again under the locks, and refused unless it is there, free, active and
// the agent may take it; the main product must still be of the type shown, the second of a second
// product's type, and the main product priced: else the opening is refused (EQZRefused) with what
// changed. Then rows of the pair that an opening which stopped left behind go, the transactions row
// is written, and the main product is claimed before the second (the tree shows a pair by its main
// product, so a pair that stops between them can still be aborted). A failed statement undoes this
// opening's own writes from what the database holds; one that may still run undoes nothing.
class QZOpening
{
public:
    QZOpening(int mainProduct, int secondProduct, int mainType, const QZOpeningAgent &agent);

    // 0 when the transaction is open, else the id of the product that may not be taken (nothing
    // is written then, as for a refusal).
    int Run();
    int TransactionId() const { return transactionId; }

    // The second product's role by the main product's type: 1 buyer beside a seller, else 3.
    static int SecondRole(int mainType) { return mainType == 0 ? 1 : 3; }

private:
    struct Claim
    {
        int id;
        int code;   // the product's transaction_type in the pair
        int partnerId;
        QZOpeningProduct kept;
    };

    void Write(const QList<Claim> &claims);
    void Undo(const QZTableLocks &locks, const QList<Claim> &claims) const;
    // The opened rows of the pair while neither product is claimed for it: an opening that
    // stopped left them.
    void RemoveLeftRows() const;

    const int mainId;
    const int secondId;
    const int mainType;
    const QZOpeningAgent agent;
    int transactionId = 0;
};
