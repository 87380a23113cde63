#pragma once

#include "foundation/QZChangeUnit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QZListView;

// What a removal takes its locks on, its own table among them, and what it looks at again under
// them before the first row goes: check refuses (EQZRefused) with what changed.
struct QZRemovalLocks
{
    QStringList tables;
    std::function<void()> check;
};

// Rows of a list (a transaction's taxes or contracts, the contract templates) deleted after a question.
namespace QZListRemoval
{
// Without a selected row in list, refusal is shown. Else, after a Yes to question (captioned
// "Confirmation!"), the locks are taken (so that a wait for another client comes before the
// first row goes), their check runs, and remove runs with each selected row's id in list order;
// it stops at a failed write, which is logged under scope and told, with the rows gone by then if
// any; a refusal is told alone and removes nothing. How the removal ended; none when nothing was
// asked to go.
std::optional<QZChange::Outcome> Remove(const QZListView *list, const QString &refusal, const QString &question,
                                        const QZRemovalLocks &locks, const std::function<void(int id)> &remove,
                                        const QString &scope);
}
