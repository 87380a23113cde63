#include "foundation/QZListReadUnit.h"

#include "foundation/QZActionFailureUnit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace
{
// Set on a control that this unit disabled: only such a control is enabled again.
constexpr char unreadMark[] = "domusterraUnread";

void Empty(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->clear();
    else if (auto *tree = qobject_cast<QTreeWidget *>(control))
        tree->clear();
    else if (auto *list = qobject_cast<QListWidget *>(control))
        list->clear();
}
}

namespace QZListRead
{
bool Fill(const QString &scope, const QString &what, QWidget *control, const std::function<void()> &fill)
{
    try {
        fill();
        Read(control);
        return true;
    } catch (const std::exception &error) {
        Empty(control);
        if (control->isEnabled()) {
            control->setProperty(unreadMark, true);
            control->setEnabled(false);
        }
        // One message for one action: what it read before, or reads after, has told enough.
        QZActionFailure::ReadFailed(scope, what, error);
        return false;
    }
}

bool Unread(const QWidget *control)
{
    return control->property(unreadMark).toBool();
}

void Read(QWidget *control)
{
    if (!Unread(control))
        return;
    control->setProperty(unreadMark, false);
    control->setEnabled(true);
}
}
