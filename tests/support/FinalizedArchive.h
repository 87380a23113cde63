#pragma once

class ScratchDatabase;

// The rows a finalized transaction keeps beside its own, written into a scratch database for a
// test and counted.
namespace FinalizedArchive
{
// A contract and a tax of the transaction, and for each of both products its archived owner
// details, product details and an image.
void Write(const ScratchDatabase &database, int transactionId, int mainId, int secondId);
// Those rows as they are now, the transaction's own row included.
int Count(const ScratchDatabase &database, int transactionId, int mainId, int secondId);
}
