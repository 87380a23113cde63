#pragma once

// The transactions subsystem's place in the main program: its controller behind the
// catalogue's transactions link, its tab's initialisation after a login and its handlers of
// the main window. The program's main() calls it before the start-up.
void RegisterTransactions();
