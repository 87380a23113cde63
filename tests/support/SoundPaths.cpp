/*
 * Checks that every agent, category and product in the database carries the path the tree rules
 * give it. Each check that finds offending rows adds one line holding its query and their ids.
 */
#include "tests/support/SoundPaths.h"

#include "tests/support/ScratchDatabase.h"

#include <QVariant>

QStringList UnsoundPaths(const ScratchDatabase &database)
{
    // A row's path must be its parent's path, or "/" when no parent row exists, followed by its id
    // and a slash; a parent id that points at a missing row counts as the top.
    const QString rows = "SELECT GROUP_CONCAT(c.id) FROM %1 c LEFT JOIN %1 p ON p.id=c.parent_id "
                         "WHERE c.path<>CONCAT(IFNULL(p.path, '/'), c.id, '/')";
    const QString products = "SELECT GROUP_CONCAT(pr.id) FROM products pr LEFT JOIN %1 r ON r.id=pr.%2 "
                             "WHERE pr.%3<>IFNULL(r.path, '/')";
    QStringList unsound;
    // GROUP_CONCAT gives NULL when no row matches, which toString turns into an empty string, so
    // only failing checks are listed, each ending in ids such as ": 4,9".
    for (const QString &sql : {rows.arg("users"), rows.arg("categories"), products.arg("users", "agent_id", "path_agent"),
                               products.arg("categories", "category_id", "path_category")})
        if (const QString ids = database.Scalar(sql).toString(); !ids.isEmpty())
            unsound << sql + ": " + ids;
    return unsound;
}
