#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What a change of a transaction or of the rows kept with it checks of its row.
struct QZTransactionKeys
{
    int active = 0;
    int executed = 0;
    int mainId = 0;
    int secondId = 0;
    int agentId = 0;
};

// The free text of a transaction and when it was opened and finalized.
struct QZTransactionText
{
    QString details;
    QDate openDate;
    QDate finalizeDate;
};

// A finalized transaction as its lists show it; the days as yyyy-mm-dd.
struct QZFinalizedTransaction
{
    int id = 0;
    int mainId = 0;
    int secondId = 0;
    int mainCatId = 0;
    int secondCatId = 0;
    int agentId = 0;
    int type = 0;
    int active = 0;
    QString mainName;
    QString secondName;
    QString agentUsername;
    QString openDay;
    QString finalizeDay;
};

// A row of a pair, as an abort checks it.
struct QZPairRow
{
    int id = 0;
    int executed = 0;
};

// The row an opening inserts; the rest takes the columns' defaults.
struct QZNewTransaction
{
    int mainId = 0;
    int mainCatId = 0;
    int secondId = 0;
    int secondCatId = 0;
    int agentId = 0;
    QString mainName;
    QString secondName;
    QString agentUsername;
    int type = 0;   // the main product's
};

// The statements of table transactions and of the rows kept with a transaction. Failures raise.
class QZTransactionsStore
{
public:
    // The row of the pair, whatever its state.
    static std::optional<int> IdOfPair(int mainId, int secondId);
    static std::optional<QZTransactionKeys> Keys(int id);
    // What a change refused for a transaction that is gone tells, and for one that another
    // agent holds now.
    static const QString gone;
    static const QString notYours;
    // The condition on a row of transactions that its pair is finalized whole: the row is marked
    // executed and neither product row remains (Finalize deletes them last, once every copy is
    // made). Only a pair finalized whole is listed, counted or reported as finalized.
    static const QString finalizedWhole;
    static void SetActive(int id, bool active);
    // The contracts, the archived details, owner details and images of both products, each one
    // per statement, the taxes, then the row itself: a delete that stops half-way can run again.
    static void Delete(int id, int mainId, int secondId);
    // The new row's id.
    static int Insert(const QZNewTransaction &row);
    // Every row of the pair, whatever its state.
    static QList<QZPairRow> RowsOfPair(int mainId, int secondId);
    // The rows of the pair that are not executed, oldest first.
    static QList<int> OpenedRowsOfPair(int mainId, int secondId);
    // An opened row's contracts (one per statement) and taxes, then the row while it is not
    // executed: the row goes last, so that a stop between them leaves it to be found again.
    static void DeleteOpened(int id);
    // The taxes named name (as the database compares names) of the transaction.
    static int TaxCount(const QString &name, int transactionId);
    static std::optional<QZTransactionText> Text(int id);
    // The name of its main (or second) product as the row keeps it.
    static std::optional<QString> ProductName(int id, bool main);
    static void SetDetails(int id, const QString &details);

    // The agent's finalized transactions: the active ones, the deactivated ones, and all of
    // them with the inactive first; each read in the order its list shows.
    static QList<QZFinalizedTransaction> ActiveFinalized(int agentId);
    static QList<QZFinalizedTransaction> DeactivatedFinalized(int agentId);
    static QList<QZFinalizedTransaction> AllFinalized(int agentId);
    // The agents gone from users who still own transactions, by id.
    static QList<int> DeletedOwners();
};
