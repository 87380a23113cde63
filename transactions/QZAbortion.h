#pragma once

#include "transactions/QZPairState.h"

// Aborts an opened pair under the locks of every table of a pair, so that it never runs between
// the steps of another client's finalization. Only a pair found opened, or half opened by an
// opening or abort that stopped, is aborted. A pair whose finalization has begun (archived copies,
// or a row marked executed) is left as it is: freeing its products would leave them without their
// details beside copies that carry their ids. Otherwise each opened row of the pair goes after its
// contracts and taxes, and then the products are freed, the second before the main (the tree
// shows the pair by its main product): a stop anywhere leaves the pair shown as opened, and
// aborting it again completes it.
class QZAbortion
{
public:
    QZAbortion(int mainProduct, int secondProduct);

    // What the pair was found to be: aborted when Opened or PartlyOpened; nothing is written
    // otherwise.
    QZPairState Run() const;

private:
    const int mainId;
    const int secondId;
};
