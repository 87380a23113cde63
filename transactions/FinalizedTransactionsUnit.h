#pragma once

#include "transactions/QZFinalizedTransactionsForm.h"

// "Sub Agents Finalized Transactions": every finalized transaction, active or not, of the
// logged-in agent and of the agents below him, and for an Administrator those of deleted
// agents too. Only an Administrator activates, deactivates or deletes; a User views.
class TExecutedTransactionsForm : public QZFinalizedTransactionsForm
{
    Q_OBJECT

public:
    explicit TExecutedTransactionsForm(QWidget *parent = nullptr);

    using QZFinalizedTransactionsForm::DeactivateCurrentTrs;
};

// Made at start-up; the Transactions menu shows it.
extern TExecutedTransactionsForm *ExecutedTransactionsForm;
