#pragma once

#include "transactions/QZPairState.h"

// Aborts an opened transaction under the locks of every table of a pair, so that it never runs
// between the steps of another client's finalization. Only a pair found opened, or half opened by
// an opening or abort that stopped, is aborted. A pair whose finalization has begun (archived
// copies, or a row marked executed) is left as it is: freeing its products would leave them
// without their details beside copies that carry their ids. The transaction is found by its id and
// must still be the logged-in agent's, else the abort is refused (EQZRefused) before anything is
// written. Then each opened row of the pair goes after its contracts and taxes, and the products
// are freed, the second before the main (the tree shows the pair by its main product): a stop
// anywhere leaves the pair shown as opened, and aborting it again completes it, since a pair that
// has no row left is one whose abort (or opening) stopped.
class QZAbortion
{
public:
    // transaction: the id of the pair's row as shown, 0 when it was shown without one.
    QZAbortion(int transaction, int mainProduct, int secondProduct);

    // What the pair was found to be: aborted when Opened or PartlyOpened; nothing is written
    // otherwise. It counts as Gone when its row is gone and the pair has another one: aborted and
    // opened again meanwhile.
    QZPairState Run() const;

private:
    void Abort(QZPairState &found) const;

    const int transactionId;
    const int mainId;
    const int secondId;
};
