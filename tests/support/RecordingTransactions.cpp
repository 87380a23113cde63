/*
 * Takes over as the transactions link while it lives: Replace hands back the link it displaced,
 * and the destructor restores it. Each override appends one line to calls, so tests can compare
 * which calls were made and in what order.
 */
#include "tests/support/RecordingTransactions.h"

RecordingTransactions::RecordingTransactions() : previous(Replace(this))
{
}

RecordingTransactions::~RecordingTransactions()
{
    Replace(previous);
}

void RecordingTransactions::InitTransactions()
{
    calls << "InitTransactions";
}

void RecordingTransactions::FillTabSimpleProd(int productId)
{
    calls << QString("FillTabSimpleProd %1").arg(productId);
}

void RecordingTransactions::ComputeTotalValues()
{
    calls << "ComputeTotalValues";
}

void RecordingTransactions::FillListView9()
{
    calls << "FillListView9";
}

std::optional<int> RecordingTransactions::GetAgentId(int productId)
{
    // The request is logged before the answer; because agentId is a plain int, the optional
    // returned always holds a value.
    calls << QString("GetAgentId %1").arg(productId);
    return agentId;
}

void RecordingTransactions::InitTransactionDetails()
{
    calls << "InitTransactionDetails";
}
