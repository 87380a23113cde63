#pragma once

#include <functional>

// Runs action as the program runs an action of the user: dispatched by a running event loop, to
// which it returns when done; the loop ends once what waits for the end of the action has run.
// A test that calls a handler itself runs it outside any loop, where the action's end comes
// with the next loop, a message box's included.
void RunAsAction(const std::function<void()> &action);
