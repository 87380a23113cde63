/*
 * The script's first action runs inside the dialog's loop; a second showing meets the fallback,
 * which rejects it so show returns and the count check fails.
 */
#include "tests/support/ModalVisit.h"

#include "tests/support/DialogScript.h"

#include <QDialog>
#include <QtTest>

bool ModalVisit(QDialog *dialog, const std::function<void()> &show, const std::function<void()> &inside)
{
    bool open = false;
    DialogScript script(dialog, [dialog] { dialog->reject(); });
    script.Then([&] {
        inside();
        open = dialog->isVisible();
        if (open)
            dialog->reject();
    });
    show();
    if (script.Shows() != 1)
        QTest::qFail("the dialog was not shown once", __FILE__, __LINE__);
    return open;
}
