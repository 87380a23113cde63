#include "transactions/QZListRemoval.h"

#include "catalogue/QZChecksUnit.h"
#include "foundation/QZListViewUnit.h"
#include "platform/prompt/Prompt.h"

namespace QZListRemoval
{
bool Remove(const QZListView *list, const QString &refusal, const QString &question,
            const std::function<void(int id)> &remove, const QString &scope)
{
    const QList<QTreeWidgetItem *> rows = list->SelectedRows();
    if (rows.isEmpty()) {
        Prompt::ShowMessage(refusal);
        return false;
    }
    if (Prompt::YesNo(question, "Confirmation!") != Prompt::Answer::Yes)
        return false;
    QZChecks::Write(scope, [&] {
        for (const QTreeWidgetItem *row : rows)
            remove(QZListView::Info(row).id);
    });
    return true;
}
}
