/*
 * Holds the texts the finalized-transaction lists show when they refuse a change. It also turns
 * one QZFinalizedTransaction into a list row: Cells gives the visible texts and Info the payload
 * kept with the row for later changes.
 */
#include "transactions/QZFinalizedRows.h"

#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZTransactionsStore.h"

namespace QZFinalizedRows
{
const QString deactivateFirst = "In order to delete a transaction you have to deactivate it first.\n\n"
                                "Please deactivate the transaction.";

const QString subAgentsRights =
    "You do not have the right to activate, deactivate or delete the finalized transactions of your \"Sub Agents\".\n\n"
    "Your rank is no longer \"Administrator\" or your account is no longer active.\nOnly active users with rank "
    "\"Administrator\" have the right to activate, deactivate or delete them.\n\nNothing was changed.";

const QString outsideSubAgents =
    "This transaction is no longer among those of your \"Sub Agents\": it may have been handed over to another agent, "
    "or its agent moved under another agent, by another user.\n\nNothing was changed.";

const QString listed = "The finalized transactions";

QString TypeWord(int type)
{
    // Built once, on the first call; the type indexes it directly, so type 1 gives "Buy" and type
    // 4 gives an empty string.
    static const QStringList words{"Sell", "Buy", "Offer for Rent", "Ask to Rent"};
    return type >= 0 && type < words.size() ? words.at(type) : QString();
}

QZItemInfo Info(const QZFinalizedTransaction &transaction)
{
    QZItemInfo info = QZItemInfo::Of(mainConfig->tableTransactions, transaction.id);
    info.mainId = transaction.mainId;
    info.secondId = transaction.secondId;
    info.mainCatId = transaction.mainCatId;
    info.secondCatId = transaction.secondCatId;
    info.agentId = transaction.agentId;
    info.type = transaction.type;
    // Always 1 here, whatever else the transaction holds.
    info.executed = 1;
    info.active = transaction.active;
    return info;
}

QStringList Cells(const QZFinalizedTransaction &transaction)
{
    // Five cells, in the order main product, second product, type word, agent, finalize day.
    return {transaction.mainName, transaction.secondName, TypeWord(transaction.type), transaction.agentUsername,
            transaction.finalizeDay};
}
}
