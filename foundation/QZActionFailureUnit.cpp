#include "foundation/QZActionFailureUnit.h"

#include "platform/prompt/Prompt.h"

#include <QTimer>

namespace
{
bool told = false;
}

namespace QZActionFailure
{
void MarkTold()
{
    if (told)
        return;
    told = true;
    QTimer::singleShot(0, [] { told = false; });
}

void Tell(const QString &text)
{
    Prompt::ShowMessage(text);
    // After the box: its own event loop is no end of the action.
    MarkTold();
}

bool Told()
{
    return told;
}

QString ReadFailure(const QString &what, const std::exception &error)
{
    return what + " could not be read from the database.\n\n" + QZGuard::MessageOf(error) + "\n\nPlease try again.";
}
}
