#pragma once

#include "platform/errors/Exception.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// A page or an editor that shows one row the user chose. It is emptied first, its fields and the
// id it acts on, and then filled; only a fill that read its row leaves anything shown. A read that
// fails, or a row that is gone, leaves it empty, so that what acts on it acts on nothing, and is
// told once for the action. A page whose row could not be read looks unread until a fill of it
// reads.
namespace QZPageFill
{
// What a page tells of the row it could not show.
struct Row
{
    QString what;   // "The category": "<what> could not be read from the database. ..."
    QString gone;   // told when the row no longer exists
};

// The widgets that hold a page's fields and the buttons that act on its row (its tab pages). While
// its row could not be read they are unread (QZUnread), greyed with all they hold; a control
// inside keeps the state that the rest of the program gives it (a rank's, a list's own read) for
// when they are usable again.
using Page = QList<QWidget *>;

// empty, then fill, which shows the row and answers false when it is gone. A failure is logged
// under scope; after it, and after a row that is gone, empty runs again. A failure leaves page
// unread; a row shown, or found gone, leaves it usable. True when the row is shown.
bool Fill(const QString &scope, const Row &row, const Page &page, const std::function<void()> &empty,
          const std::function<bool()> &fill);

// The same for read, which gives the row (none when it is gone), and show, which puts it on the page.
template <typename Read, typename Show>
bool Fill(const QString &scope, const Row &row, const Page &page, const std::function<void()> &empty, Read &&read,
          Show &&show)
{
    return Fill(scope, row, page, empty, [&read, &show] {
        const auto shown = read();
        if (!shown)
            return false;
        show(*shown);
        return true;
    });
}

// The page shows no row by the user's choice, which is no failed read: one left unread is usable.
void Read(const Page &page);
// The page shows no row because a read failed, its own or its tree's: greyed until one succeeds.
void Unread(const Page &page);

// A failure of Part: the part's name, with the failure's message.
class UnreadPart : public Exception
{
public:
    UnreadPart(const QString &what, const std::exception &error);

    QString part;
};

// Runs read, a part of a fill that the user knows by a name of its own (a dialog's pick list:
// "The countries"): its failure is told as a read of what, not of the row.
template <typename Read>
auto Part(const QString &what, Read &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::exception &error) {
        throw UnreadPart(what, error);
    }
}

// Fill for a dialog that shows one row: one that could not show it closes as soon as its own loop
// runs, with nothing to act on. shown keeps the answer, so that a later showing that has shown its
// row stays open.
void FillDialog(QDialog *dialog, bool &shown, const QString &scope, const Row &row,
                const std::function<void()> &empty, const std::function<bool()> &fill);
}
