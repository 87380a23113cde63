#include "foundation/QZPageFillUnit.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZUnreadUnit.h"

#include <QDialog>
#include <QTimer>

bool QZPageFill::Fill(const QString &scope, const Row &row, const Page &page, const std::function<void()> &empty,
                      const std::function<bool()> &fill)
{
    empty();
    QString failure = row.gone;
    bool unread = false;
    try {
        if (fill()) {
            Read(page);
            return true;
        }
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        const auto *part = dynamic_cast<const UnreadPart *>(&error);
        failure = QZActionFailure::ReadFailure(part ? part->part : row.what, error);
        unread = true;
    }
    empty();
    // Greyed before the message, which the user reads beside it; a row found gone was read.
    if (unread)
        Unread(page);
    else
        Read(page);
    // One message for one action: a click that filled another page first, or whose check
    // failed, has told its failure.
    if (!QZActionFailure::Told())
        QZActionFailure::Tell(failure);
    return false;
}

void QZPageFill::Read(const Page &page)
{
    for (QWidget *control : page)
        QZUnread::Clear(control);
}

void QZPageFill::Unread(const Page &page)
{
    for (QWidget *control : page)
        QZUnread::Mark(control);
}

QZPageFill::UnreadPart::UnreadPart(const QString &what, const std::exception &error)
    : Exception(QZGuard::MessageOf(error)), part(what)
{
}

void QZPageFill::FillDialog(QDialog *dialog, bool &shown, const QString &scope, const Row &row,
                            const std::function<void()> &empty, const std::function<bool()> &fill)
{
    // Its controls need not look unread: it closes.
    shown = Fill(scope, row, {}, empty, fill);
    if (shown)
        return;
    // Not from within its showing: the dialog's loop has not begun yet, and would wait forever.
    QTimer::singleShot(0, dialog, [dialog, &shown] {
        if (!shown && dialog->isVisible())
            dialog->reject();
    });
}
