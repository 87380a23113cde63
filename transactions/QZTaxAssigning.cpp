#include "transactions/QZTaxAssigning.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZListRemoval.h"
#include "transactions/QZTaxesStore.h"
#include "transactions/QZTransactionsStore.h"

#include <QComboBox>

namespace QZTaxAssigning
{
void FillCombo(QComboBox *combo, int transactionId)
{
    combo->clear();
    for (const QZTax &tax : QZTaxesStore::Catalogue())
        combo->addItem(tax.name, QVariant::fromValue(tax.Payload("tax", transactionId)));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

bool Add(const QComboBox *combo, int transactionId, const QString &scope)
{
    if (transactionId == 0) {
        Prompt::ShowMessage("There is no transaction opened.");
        return false;
    }
    const QString name = QZString::Trim(combo->currentText());
    if (name.isEmpty()) {
        Prompt::ShowMessage("Please select a tax.");
        return false;
    }
    const std::optional<int> assigned =
        QZActionFailure::Needed(scope, "The transaction's taxes", [&] { return QZTransactionsStore::TaxCount(name, transactionId); });
    if (!assigned)
        return false;
    if (*assigned > 0) {
        Prompt::ShowMessage("This tax is already assigned.");
        return false;
    }
    // The entry may be older than the catalogue: the copy is of the row as stored now.
    const std::optional<std::optional<QZTax>> tax = QZActionFailure::Needed(
        scope, "The taxes", [combo] { return QZTaxesStore::CatalogueTax(combo->currentData().value<QZItemInfo>().id); });
    if (!tax)
        return false;
    if (!*tax) {
        Prompt::ShowMessage("Tax \"" + name + "\" is not anymore available.");
        return false;
    }
    return QZChecks::Write(scope, [&] { QZTaxesStore::Assign(transactionId, **tax); });
}

bool Remove(const QZListView *list, const QString &scope)
{
    return QZListRemoval::Remove(list, "Please select a tax.",
                                 "You choose to delete one or more taxes assigned to the current transaction.\n\n"
                                 "Do you want to continue?",
                                 "trans_tax", QZTaxesStore::Unassign, scope);
}
}
