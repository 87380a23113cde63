#pragma once

#include <functional>

class QDialog;

// Shows a modal dialog through show (which returns once the dialog has closed) and runs inside
// while it is shown; a dialog that inside leaves open is closed then (rejected). True when it
// was still open after inside. The test fails unless the dialog was shown exactly once.
bool ModalVisit(QDialog *dialog, const std::function<void()> &show, const std::function<void()> &inside);
