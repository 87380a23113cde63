#pragma once

#include <QString>

#include <functional>

class QZListView;

// Rows of a list (a transaction's taxes or contracts, the contract templates) deleted after a question.
namespace QZListRemoval
{
// Without a selected row in list, refusal is shown. Else, after a Yes to question (captioned
// "Confirmation!"), remove runs with each selected row's id in list order, under a lock of
// table (so that a wait for another client comes before the first row goes); it stops at a
// failed write, which is logged under scope and told, with the rows gone by then if any. True
// when anything was asked to go.
bool Remove(const QZListView *list, const QString &refusal, const QString &question, const QString &table,
            const std::function<void(int id)> &remove, const QString &scope);
}
