#pragma once

#include "foundation/QZItemInfoUnit.h"

#include <QString>
#include <QStringList>

struct QZFinalizedTransaction;

// How the lists of finalized transactions show a row.
namespace QZFinalizedRows
{
// Told when a transaction still active was asked to be deleted.
extern const QString deactivateFirst;
// The refusal of the window of sub agents' finalized transactions to a user who is no longer
// an active Administrator as stored now.
extern const QString subAgentsRights;
// The refusal of that window to change a transaction that it would not list any more.
extern const QString outsideSubAgents;
// What the lists show, as a read that fails tells it.
extern const QString listed;

// "Sell", "Buy", "Offer for Rent", "Ask to Rent"; nothing for a type outside 0 to 3.
QString TypeWord(int type);
// The row's payload: the transaction with its products, categories, agent and state.
QZItemInfo Info(const QZFinalizedTransaction &transaction);
// Main product, second product, type word, agent and finalize day.
QStringList Cells(const QZFinalizedTransaction &transaction);
}
