/*
 * Decides whether a named save replaces a stored item, and refuses with EQZRefused when the item
 * appeared after the user looked.
 */
#include "foundation/QZNamedSave.h"

#include "foundation/EQZRefusedUnit.h"

namespace QZNamedSave
{
bool Replaces(bool lookedStored, bool storedNow, const QString &named, const QString &again)
{
    if (storedNow && !lookedStored)
        throw EQZRefused(named + " has been added by another user meanwhile: it was not replaced.\n\nPlease " + again
                         + " it again to replace it.");
    return storedNow;
}
}
