#pragma once

#include <QString>

#include <functional>

class QZListView;

// Rows of a transaction's list (its taxes, its contracts) taken off after a question.
namespace QZListRemoval
{
// Without a selected row in list, refusal is shown. Else, after a Yes to question (captioned
// "Confirmation!"), remove runs with each selected row's id in list order; it stops at a
// failed write, which is logged under scope and told. True when anything was asked to go.
bool Remove(const QZListView *list, const QString &refusal, const QString &question,
            const std::function<void(int id)> &remove, const QString &scope);
}
