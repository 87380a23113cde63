#pragma once

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"

#include <QString>

#include <functional>

// What a write hangs a row under (an agent, a category), read again under the table locks that
// the write takes (the tables read here must be among them), so that no other client's change
// comes between the look and the write. When the row is gone, may no longer take the new one,
// or its name was taken meanwhile, the write is refused (EQZRefused) before anything is written,
// with a message that says what changed. name: the row as the window shows it.
namespace QZParents
{
// The agent exists with his path, lies in the logged-in user's subtree (the user himself
// included) and, when activeOnly, is active. Reads users.
QZAgentRow Agent(int id, const QString &name, bool activeOnly);
// The agent's parent exists with his path. Reads users.
QZAgentRow ParentOf(const QZAgentRow &agent);
// The agent may be given a sub-agent of rank (0 Administrator): only an Administrator, as the
// logged-in user is as well, takes an Administrator. Reads users.
void TakesRank(const QZAgentRow &agent, int rank);
// The agent may take moved below him: no Administrator goes under a User.
void TakesAgent(const QZAgentRow &agent, const QZAgentRow &moved);
// The logged-in user is an Administrator. Reads users.
void Administrator();
// The logged-in user is an active Administrator, as a change of the tax catalogue, the contract
// templates or other agents' finalized transactions needs him; else refused with refusal. Reads
// users.
void ActiveAdministrator(const QString &refusal);
// The category exists with its path and, when activeOnly, is active; its path. Reads categories.
QString Category(int id, const QString &name, bool activeOnly);
QZCategoryRow CategoryRow(int id, const QString &name, bool activeOnly);
// The row that is to take moved (kind "Agent" or "Category", both named as the window shows
// them), whose path is parentPath, does not lie in moved's subtree.
void Outside(const QString &kind, int movedId, const QString &movedName, const QString &parentPath,
             const QString &parentName);
// Refused with clash when the name is taken.
void NameFree(bool taken, const QString &clash);

// What a delete of a row (kind "Agent", "Category" or "Product", named as the window shows it)
// that was activated meanwhile is told, before the system's own text.
QString ActiveAgain(const QString &kind, const QString &name);

// What a name taken by another row is told, before a write and under its locks.
QString ProductNameTaken(const QString &name);
QString UserNameTaken(const QString &name);
QString CategoryNameTaken(const QString &name);

// QZChange::Write; after a refusal, reread shows what the database holds now.
bool Write(const QString &scope, const QString &partly, const std::function<void()> &change,
           const std::function<void()> &reread);
}
