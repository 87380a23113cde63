/*
 * Changes a category's own row under table locks. Each function builds a QZTableLocks first, then
 * re-reads the user's rank and the row through QZParents, and only then writes. Delete runs
 * Removable, then counts children and products, so a refusal raised by any of these leaves the
 * table unwritten.
 */
#include "catalogue/QZCategoryChanges.h"

#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"

namespace QZCategoryChanges
{
void Update(int id, const QString &shownName, const QString &name, const QString &details)
{
    // The locks object lives to the end of the function, so the checks and the update below all
    // run under it, also when a check throws.
    const QZTableLocks locks({"categories", "users"});
    QZParents::Administrator();
    // The true here requires the category still to be active, unlike SetActive and Removable,
    // which pass false.
    QZParents::CategoryRow(id, shownName, true);
    // A row that a stopped add left without its path still holds its name in the key: it goes,
    // as the next add would delete it.
    QZCategoriesStore::DeletePathless();
    // NameExists ignores this id, so keeping the same name passes. A clash raises with the
    // CategoryNameTaken text.
    QZParents::NameFree(QZCategoriesStore::NameExists(name, id), QZParents::CategoryNameTaken(name));
    QZCategoriesStore::Update(id, name, details);
}

void SetActive(int id, const QString &name, bool active)
{
    const QZTableLocks locks({"categories", "users"});
    QZParents::Administrator();
    QZParents::CategoryRow(id, name, false);
    QZCategoriesStore::SetActive(id, active);
}

void Delete(int id, const QString &name)
{
    const QZTableLocks locks({"categories", "products", "users"});
    // Removable runs first so that an active category or one holding outsiders' products is
    // refused with its own message before the contents are counted.
    Removable(id, name);
    // Children count whatever their state, so a deactivated sub-category still blocks the delete.
    if (QZCategoriesStore::ChildCount(id) > 0 || QZProductsStore::CountInCategory(id) > 0)
        throw EQZRefused("Category \"" + name
                         + "\" holds sub-categories or products now: they may have been added by another user.");
    QZCategoriesStore::Delete(id);
}

void Removable(int id, const QString &name)
{
    QZParents::Administrator();
    // Only a category whose active flag is 0 may go.
    if (QZParents::CategoryRow(id, name, false).active > 0)
        throw EQZRefused(QZParents::ActiveAgain("Category", name)
                         + "\n\nIf you want to delete a \"Category\" or \"Product\" you have to deactivate it first.");
    if (HoldsOutsiders(id))
        throw EQZRefused(OutsidersText(name));
}

bool HoldsOutsiders(int id)
{
    // The seeded root user skips the count entirely; any other user is refused when products of
    // agents outside his subtree lie in the category.
    return mainConfig->currentUserId != mainConfig->rootUserId
           && QZProductsStore::CountOutsiders(id, mainConfig->currentUserId) > 0;
}

QString OutsidersText(const QString &name)
{
    return "You do not have the right to delete category \"" + name
           + "\".\n\nOne or more users that are not your sub-users are using this category.\nPlease ask your "
             "administrator to delete the category.";
}
}
