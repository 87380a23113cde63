#pragma once

#include "foundation/QZChangeUnit.h"
#include "transactions/QZTransactionStage.h"

#include <QString>

#include <optional>

class QComboBox;
class QZListView;

// Taxes copied from the catalogue into an opened transaction and taken off it again, with the
// refusals and the question the user meets. The caller refreshes its list afterwards, and reads
// again what it shows of the transaction after a refusal under the locks.
namespace QZTaxAssigning
{
// The catalogue by name into combo, the first entry chosen; each entry carries its tax with
// the transaction it was filled for. A read that fails is logged under scope and told as one of
// the taxes (QZListRead).
void FillCombo(QComboBox *combo, int transactionId, const QString &scope);
// The tax chosen in combo copied into the transaction, refused without a transaction, without
// a choice, for a name the transaction has and for a tax gone from the catalogue, which leaves
// combo (read again); under the locks it writes with, all but the choice are looked at again,
// and the transaction's stage (QZTransactionStages::Check). How the copy ended; none when it was
// refused before. A failed write is logged under scope and told.
std::optional<QZChange::Outcome> Add(QComboBox *combo, int transactionId, QZTransactionStage stage,
                                     const QString &scope);
// The taxes selected in list taken off the transaction after a question, in list order, once
// its stage is looked at again under the locks; stops at a failed write (logged under scope and
// told). How the removal ended; none when nothing was asked to go.
std::optional<QZChange::Outcome> Remove(const QZListView *list, int transactionId, QZTransactionStage stage,
                                        const QString &scope);
}
