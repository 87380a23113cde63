#pragma once

#include "transactions/QZFinalizedTransactionsForm.h"

// "Deactivated Finalized Transactions": the logged-in agent's own deactivated finalized
// transactions, to activate again or to delete for good.
class TDeactivatedTransactionsForm : public QZFinalizedTransactionsForm
{
    Q_OBJECT

public:
    explicit TDeactivatedTransactionsForm(QWidget *parent = nullptr);
};

// Made at start-up; the Transactions menu shows it.
extern TDeactivatedTransactionsForm *DeactivatedTransactionsForm;
