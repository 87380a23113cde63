#pragma once

// The product records' place in the main program: the report launchers, the product and owner
// details editors, the product images dialog, the details list window, the Search tab's
// initialisation after a login and the handlers of the main window that reach them.
// The program's main() calls it before the start-up.
void RegisterRecords();
