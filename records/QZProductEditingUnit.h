#pragma once

// What a product's details editors and its pictures dialog do alike around a change of the
// product, in mode 0 (the live product) or 1 (a finalized transaction's copy). The windows
// behind them show the product too: after a refusal they may no longer agree with the database
// (the product gone or handed over, its finalized transaction gone), so they read it again;
// within the action that told the refusal, a read of them that fails is not told again.
namespace QZProductEditing
{
// In mode 0 the logged-in user may change the product as stored now
// (QZChecks::ProductRefusalFor); else its refusal is told and ReadAgain follows. False too when
// that could not be read (told). Mode 1 looks at nothing here: its write checks its finalized
// transaction under its locks.
bool MayChange(int productId, int mode);
// mode 0: the main window's tabs; mode 1: the finalized transaction's details window and the
// list of finalized transactions.
void ReadAgain(int mode);
}
