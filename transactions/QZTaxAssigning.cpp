/*
 * Puts catalogue taxes on an opened transaction and takes them off again. Add first checks the
 * choice with reads that log and tell their failures. Copy then repeats the checks under the locks
 * of the archive tables and tax, and writes the copy. Remove hands the selection to QZListRemoval
 * with a stage check that runs under its locks.
 */
#include "transactions/QZTaxAssigning.h"

#include "catalogue/QZParentsUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZListRemoval.h"
#include "transactions/QZTaxesStore.h"
#include "transactions/QZTransactionsStore.h"

#include <QComboBox>

namespace
{
const QString alreadyAssigned = "This tax is already assigned.";

QString Unavailable(const QString &name)
{
    return "Tax \"" + name + "\" is not anymore available.";
}

// The catalogue's tax as stored now copied into the transaction, under the locks of every table
// of a pair and of the catalogue: refused when the transaction is gone or no longer at its stage,
// the tax is gone or its name assigned meanwhile.
void Copy(int transactionId, QZTransactionStage stage, int taxId, const QString &name)
{
    // The locks come first, so the stage, the catalogue row and the name count cannot change
    // between these checks and the insert.
    const QZTableLocks locks(QZArchiveStore::tables + QStringList{"tax"});
    QZTransactionStages::Check(transactionId, stage);
    const std::optional<QZTax> tax = QZTaxesStore::CatalogueTax(taxId);
    if (!tax)
        throw EQZRefused(Unavailable(name));
    // Refused with alreadyAssigned when the transaction already has a tax of this name.
    QZParents::NameFree(QZTransactionsStore::TaxCount(tax->name, transactionId) > 0, alreadyAssigned);
    QZTaxesStore::Assign(transactionId, *tax);
}
}

namespace QZTaxAssigning
{
void FillCombo(QComboBox *combo, int transactionId, const QString &scope)
{
    QZListRead::Fill(scope, "The taxes", combo, [combo, transactionId] {
        // Cleared first, so a refill after a tax has gone leaves no stale entry.
        combo->clear();
        for (const QZTax &tax : QZTaxesStore::Catalogue())
            combo->addItem(tax.name, QVariant::fromValue(tax.Payload("tax", transactionId)));
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    });
}

std::optional<QZChange::Outcome> Add(QComboBox *combo, int transactionId, QZTransactionStage stage,
                                     const QString &scope)
{
    // 0 stands for no opened transaction.
    if (transactionId == 0) {
        Prompt::ShowMessage("There is no transaction opened.");
        return std::nullopt;
    }
    const QString name = QZString::Trim(combo->currentText());
    if (name.isEmpty()) {
        Prompt::ShowMessage("Please select a tax.");
        return std::nullopt;
    }
    // Needed gives none after a failed read, which was logged and told; Add then stops with no
    // outcome.
    const std::optional<int> assigned = QZActionFailure::Needed(
        scope, "The transaction's taxes", [&] { return QZTransactionsStore::TaxCount(name, transactionId); });
    if (!assigned)
        return std::nullopt;
    if (*assigned > 0) {
        Prompt::ShowMessage(alreadyAssigned);
        return std::nullopt;
    }
    // The entry may be older than the catalogue: the copy is of the row as stored now.
    const int taxId = combo->currentData().value<QZItemInfo>().id;
    // The outer optional says the read succeeded, the inner one that the tax still exists.
    const std::optional<std::optional<QZTax>> tax =
        QZActionFailure::Needed(scope, "The taxes", [taxId] { return QZTaxesStore::CatalogueTax(taxId); });
    if (!tax)
        return std::nullopt;
    if (!*tax) {
        Prompt::ShowMessage(Unavailable(name));
        // The combo no longer offers it.
        FillCombo(combo, transactionId, scope);
        return std::nullopt;
    }
    // Copy runs inside Attempt, so its refusals and write failures become the outcome.
    return QZChange::Attempt(scope, QString(), [&] { Copy(transactionId, stage, taxId, name); });
}

std::optional<QZChange::Outcome> Remove(const QZListView *list, int transactionId, QZTransactionStage stage,
                                        const QString &scope)
{
    // The stage check runs under the locks of the archive tables before any row goes. Each
    // unassign is limited to this transaction's rows.
    return QZListRemoval::Remove(
        list, "Please select a tax.",
        "You choose to delete one or more taxes assigned to the current transaction.\n\nDo you want to continue?",
        {QZArchiveStore::tables, [=] { QZTransactionStages::Check(transactionId, stage); }},
        [transactionId](int id) { QZTaxesStore::Unassign(id, transactionId); }, scope);
}
}
