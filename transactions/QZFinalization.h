#pragma once

struct QZFinalizingRow;

// Moves an opened pair into the archive under the locks of every table of a pair, a row per
// statement, in an order from which every stop is completed by running it again, and which keeps
// what a stopped run did:
// - while the row is not executed, no live row has gone: each live row that has no copy yet is
//   copied; a copy made is never taken back nor made again;
// - the row marked executed says that the copies are whole; then the live rows go, the second
//   product, and the main product last (the tree shows the pair by it, so that a run that stopped
//   can be started again from there).
// Once it has begun, the editors of the pair's products refuse to change them, so that no row
// comes or changes after its copy.
class QZFinalization
{
public:
    QZFinalization(int transaction, int mainProduct, int secondProduct);

    // false when the row and the products are no longer this pair, opened or partly finalized;
    // nothing is written then.
    bool Run() const;

private:
    bool Once() const;
    // Both products still carry the row's codes: another client may have aborted the pair.
    bool StillOpened(const QZFinalizingRow &row) const;
    // Those of the products that remain carry them.
    bool PartlyFinalized() const;
    void RemoveLive() const;

    const int transactionId;
    const int mainId;
    const int secondId;
};
