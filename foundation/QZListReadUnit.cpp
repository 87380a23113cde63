/*
 * Runs the fill of a list or pick list and keeps the control's unread mark in step with it. A fill
 * that returns clears the mark; one that throws a std::exception leaves the control emptied and
 * marked, and reports the failure.
 */
#include "foundation/QZListReadUnit.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZUnreadUnit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace
{
// Controls of any other kind are left as they are.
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
        QZUnread::Clear(control);
        return true;
    } catch (const std::exception &error) {
        Empty(control);
        QZUnread::Mark(control);
        // One message for one action: what it read before, or reads after, has told enough.
        QZActionFailure::ReadFailed(scope, what, error);
        return false;
    }
}
}
