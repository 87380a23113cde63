#pragma once

#include <QString>

#include <functional>

// What a pair of products shown as opened is found to be, read under the locks of every table of
// a pair: another client may have finalized, aborted or partly finalized it since it was shown.
enum class QZPairState {
    Opened,            // both products claimed for each other, nothing archived
    PartlyOpened,      // one of them claimed: an opening or an abort stopped between the two
    PartlyFinalized,   // archived copies or the row executed, and a product of the pair remains
    Finalized,         // the row executed, and neither product remains
    Gone,              // neither product claimed for the other, and not finalized: aborted meanwhile
};

namespace QZPairStates
{
// What the pair is now, read under the locks of every table of a pair (QZArchiveStore::tables),
// or outside them for what a window shows.
QZPairState Of(int mainId, int secondId);

// Runs a change of the pair to its end (QZChange::RunToEnd), each run under the locks of every
// table of a pair: change gets the state found and writes from there; before it writes anything it
// may set found to what it finds the pair to be on a closer look. A run again after a lost answer
// that finds the pair as the change leaves it (leaves) finds what the run before it did, and
// writes nothing. Returns the state that the change acted on.
QZPairState Change(int mainId, int secondId, QZPairState leaves, const std::function<void(QZPairState &found)> &change);

// What a user is told of a pair that a change found finalized or gone, and left as it was; empty
// for the other states.
QString Told(QZPairState state);
// What a user is told of an action other than "Finalize" refused on a partly finalized pair:
// refused is what the action would have done ("aborted", "deleted", "changed").
QString PartlyFinalized(const QString &refused);
}
