#pragma once

#include "transactions/QZArchiveStore.h"
#include "transactions/QZPairState.h"

#include <QMap>

// Moves an opened pair into the archive under the locks of every table of a pair, a row or a
// batch of few bytes per statement (QZArchiveStore), in an order from which every stop is
// completed by running it again, and which keeps what a stopped run did:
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

    // What the pair was found to be: Opened or PartlyFinalized, and then it is finalized. Nothing
    // is written otherwise; an opened pair counts as PartlyOpened when its products do not both
    // carry the codes of the row, and as Gone when the row is not this pair's any more. A row
    // that is another agent's, handed over meanwhile, is refused (EQZRefused) with nothing written.
    QZPairState Run() const;

private:
    void Finalize(QZPairState &found) const;
    // Both products still carry the row's codes.
    bool StillOpened(const QZFinalizingRow &row) const;
    // Those of the products that remain carry them.
    bool RemainInPair() const;
    // The pair's live rows of each kind, read once a run: nothing else writes them under its locks.
    using LiveRows = QMap<QZArchiveKind, QList<QZLiveRow>>;
    LiveRows Live() const;
    void RemoveLive(const LiveRows &live) const;

    const int transactionId;
    const int mainId;
    const int secondId;
};
