#pragma once

#include <QString>

// A save under a name that replaces the row holding the name, or adds one: the catalogue's taxes,
// the contract templates, the equations. Decided again under the save's locks, on whether a row
// holds the name as stored now.
namespace QZNamedSave
{
// True when the row holding the name is to be replaced, false when a row is to be added (also
// when the row the user saw is gone since). A row that took the name after the user looked
// (lookedStored false) is not replaced unasked: the save is refused (EQZRefused) with named
// ("Tax \"VAT\"") and what to do to replace it (again: "save").
bool Replaces(bool lookedStored, bool storedNow, const QString &named, const QString &again);
}
