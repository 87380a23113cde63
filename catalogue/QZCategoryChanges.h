#pragma once

#include <QString>

// The changes of a category's own row. Each takes its locks, then looks again under them: the
// logged-in user is an Administrator and the category (name: as the window shows it) exists;
// else, or when a condition of the change below no longer holds, it is refused (EQZRefused,
// which says what changed) before anything is written. Failures raise.
namespace QZCategoryChanges
{
// Its name and details, while it is active and no other category holds the name; under the
// locks of categories and users.
void Update(int id, const QString &shownName, const QString &name, const QString &details);
// Its row alone, in either state; under the locks of categories and users.
void SetActive(int id, const QString &name, bool active);
// Deleted while Removable and holding no sub-category and no product; under the locks of
// categories, products and users.
void Delete(int id, const QString &name);

// The category may go, by a delete or a dissolve: the checks common to both, for a change that
// holds the locks of categories, products and users.
void Removable(int id, const QString &name);
// A product of an agent outside the logged-in user's subtree lies in the category itself, which
// only the seeded Administrator may then delete. Reads products.
bool HoldsOutsiders(int id);
// The refusal when it does.
QString OutsidersText(const QString &name);
}
