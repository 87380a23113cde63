/*
 * Deletes the selected rows of a list after a confirmation. The locks, the check and the per-row
 * removal run in one body passed to QZChange::Attempt, together with scope and the partlyRemoved
 * text.
 */
#include "transactions/QZListRemoval.h"

#include "foundation/QZListViewUnit.h"
#include "platform/prompt/Prompt.h"

namespace
{
const QString partlyRemoved = "The selected rows may have been removed only in part; the list shows those that "
                              "remain.\n\nPlease remove them again.";
}

namespace QZListRemoval
{
std::optional<QZChange::Outcome> Remove(const QZListView *list, const QString &refusal, const QString &question,
                                        const QZRemovalLocks &locks, const std::function<void(int id)> &remove,
                                        const QString &scope)
{
    // The selection is read before the question, so the rows removed are those selected at that
    // moment.
    const QList<QTreeWidgetItem *> rows = list->SelectedRows();
    if (rows.isEmpty()) {
        Prompt::ShowMessage(refusal);
        return std::nullopt;
    }
    if (Prompt::YesNo(question, "Confirmation!") != Prompt::Answer::Yes)
        return std::nullopt;
    return QZChange::Attempt(scope, partlyRemoved, [&] {
        // The locks are held until the body returns, and check runs under them before any row
        // goes.
        const QZTableLocks taken(locks.tables);
        locks.check();
        for (const QTreeWidgetItem *row : rows)
            remove(QZListView::Info(row).id);
    });
}
}
