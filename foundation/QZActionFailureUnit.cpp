/*
 * Keeps one flag per user action that is set once a failure has been told and cleared by work
 * queued for the action's end; ReadFailed logs every failed read but shows a message only while
 * the flag is clear.
 */
#include "foundation/QZActionFailureUnit.h"

#include "platform/action/ActionEnd.h"
#include "platform/prompt/Prompt.h"

namespace
{
bool told = false;
}

namespace QZActionFailure
{
void MarkTold()
{
    // A second mark in the same action returns here, so only one reset is queued.
    if (told)
        return;
    told = true;
    AfterAction([] { told = false; });
}

void Tell(const QString &text)
{
    Prompt::ShowMessage(text);
    // After the box: with no event loop running, its own loop would end the action.
    MarkTold();
}

bool Told()
{
    return told;
}

void AfterAction(const std::function<void()> &work)
{
    ActionEnd::After(work);
}

QString ReadFailure(const QString &what, const std::exception &error)
{
    return what + " could not be read from the database.\n\n" + QZGuard::MessageOf(error) + "\n\nPlease try again.";
}

void ReadFailed(const QString &scope, const QString &what, const std::exception &error)
{
    QZGuard::Log(scope, error);
    if (!Told())
        Tell(ReadFailure(what, error));
}
}
