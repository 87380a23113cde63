#pragma once

// The catalogue's place in the main program: its tab's initialisation after a login and its
// handlers of the main window. The program's main() calls it before the start-up.
void RegisterCatalogue();
