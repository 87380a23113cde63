#pragma once

// The calculators' place in the main program: their windows at their places in the start-up's
// creation order, and the Calculator tab's buttons and menu entries that show them. The
// program's main() calls it before the start-up.
void RegisterCalculator();
