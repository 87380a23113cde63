#include "transactions/QZMainFormTransactionsUnit.h"

#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZBusyButtons.h"
#include "transactions/QZFinalization.h"

#include <QCoreApplication>

namespace
{
const QString scope = "QZMainFormTransactions::FinalizeTransaction";
const QString notOpened = "Please \"Open\" the transaction before to \"Finalize\" it.";
const QString partlyFinalized = "The transaction may have been finalized only in part.\n\nPlease \"Finalize\" it "
                                "again to complete its finalization.";
}

void QZMainFormTransactions::FinalizeTransaction()
{
    const QZBusyButtons busy;
    QZGuard::RunVoid(scope, [this] {
        if (!PairShown())
            return;
        // Without its row the pair would be archived under no transaction. The second product is
        // gone already from a pair whose finalization stopped before its last step.
        QTreeWidgetItem *secondNode = GetNodeById(secondId, "products");
        if (QZTreeView::Info(GetNodeById(mainId, "products")).inTransaction == 0
            || (secondNode && QZTreeView::Info(secondNode).inTransaction == 0) || transactionId == 0) {
            Prompt::ShowMessage(notOpened);
            return;
        }
        if (Prompt::YesNo("Do you want to \"Finalize\" this transaction?", "Confirmation!") != Prompt::Answer::Yes)
            return;
        const QZFinalization finalization(transactionId, mainId, secondId);
        QZPairState found = QZPairState::Gone;
        if (!QZChange::Write(scope, partlyFinalized, [&] { found = finalization.Run(); })) {
            InitTransactions();
            return;
        }
        // Another client may have changed the pair since it was shown: told, and the tab and the
        // trees show it as it is now.
        if (found == QZPairState::PartlyOpened)
            Prompt::ShowMessage(notOpened);
        else if (const QString told = QZPairStates::Told(found); !told.isEmpty())
            Prompt::ShowMessage(told);
        QCoreApplication::processEvents();
        InitTransactions();
        mainFormDomusterra->InitMainTree();
    });
}

bool QZMainFormTransactions::PairShown()
{
    if (mainId == 0) {
        Prompt::ShowMessage("Please select the \"Main Product\".");
        return false;
    }
    if (secondId == 0) {
        Prompt::ShowMessage("Please select the \"Second Product\".");
        return false;
    }
    return true;
}
