#include "foundation/QZUnreadUnit.h"

#include <QVariant>
#include <QWidget>

namespace
{
// Set on a control that Mark disabled: only such a control is enabled again.
constexpr char unreadMark[] = "domusterraUnread";
}

namespace QZUnread
{
void Mark(QWidget *control)
{
    // Disabled by its own call, not by a disabled parent (a window not yet enabled at login).
    if (control->testAttribute(Qt::WA_ForceDisabled))
        return;
    control->setProperty(unreadMark, true);
    control->setEnabled(false);
}

void Clear(QWidget *control)
{
    if (!Is(control))
        return;
    control->setProperty(unreadMark, false);
    control->setEnabled(true);
}

bool Is(const QWidget *control)
{
    return control->property(unreadMark).toBool();
}
}
