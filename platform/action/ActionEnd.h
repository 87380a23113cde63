#pragma once

#include <functional>

// The end of the user's action under way (a click, a key, a menu entry): control is back in the
// event loop that dispatched it. A loop that the action runs itself (a message box) and the events
// that a wait lets through (the box of a wait for a statement) are part of it. With no event loop
// running (before the program's loop starts, or a test that drives the window itself) the action
// is over when one next runs.
// A piece of work that throws (std::exception) is logged, and the pieces after it still run.
namespace ActionEnd
{
// Runs work once this action is over, in the order given.
void After(const std::function<void()> &work);
// Runs work once this action is over, after all that After gives it: what forgets the state of
// the action, which that work still belongs to.
void Last(const std::function<void()> &work);
}
