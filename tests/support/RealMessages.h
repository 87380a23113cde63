#pragma once

#include <QStringList>

#include <functional>

// Runs action with the prompt layer showing its real modal message boxes, as a user meets them,
// and lets the event loop run a moment after it, so that what the closing of a box sets off
// (the window below activated again, the focus coming back to it) happens too. Each box is
// closed as soon as it appears, with Ok (a question is answered Yes only with yesToQuestions);
// the texts of the boxes come back in order. Past limit boxes the layer answers at once instead
// of showing a box, so that a loop of messages ends instead of hanging the test.
// No scripted responder may be installed meanwhile.
QStringList RealMessages(const std::function<void()> &action, int limit = 5, bool yesToQuestions = false);
