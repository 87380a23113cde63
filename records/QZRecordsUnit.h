#pragma once

// The product records' place in the main program: the report launchers, the details list
// window, the Search tab's initialisation after a login and its handlers of the main window.
// The program's main() calls it before the start-up.
void RegisterRecords();
