/*
 * Begin shows an application-modal busy box without a cancel button at once, Waited rewrites its
 * label, and End deletes it. Each of them processes events other than user input, so the box gets
 * drawn. shown counts open boxes across all instances, so each Begin needs its End.
 */
#include "platform/wait/StatementWaitDialog.h"

#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QProgressDialog>

const QString StatementWaitDialog::text = "The database is still working on the change. Waiting for it to finish "
                                          "(%1 of at most %2 seconds)...";

void StatementWaitDialog::Begin(int limitSeconds)
{
    ++shown;
    limit = limitSeconds;
    dialog = new QProgressDialog(text.arg(0).arg(limit), QString(), 0, 0, QApplication::activeWindow());
    dialog->setObjectName("StatementWaitDialog");
    dialog->setWindowTitle(Prompt::ApplicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatementWaitDialog::Waited(int seconds)
{
    if (dialog)
        dialog->setLabelText(text.arg(seconds).arg(limit));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatementWaitDialog::End()
{
    // QPointer turns null when the box is destroyed with its parent window, so this delete and the
    // check in Waited then do nothing.
    delete dialog;
    --shown;
}

bool StatementWaitDialog::Shown()
{
    return shown > 0;
}
