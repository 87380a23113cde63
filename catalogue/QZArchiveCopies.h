#pragma once

#include "foundation/QZSqlUnit.h"

#include <QString>
#include <QStringList>

// The archived copies that a finalization makes of a product's rows: its owner details, its
// details and its pictures, one table each.
namespace QZArchiveCopies
{
// Inline, so that it is made before the lists that other files make of it.
inline const QStringList tables{"trans_owner_details", "trans_product_details", "trans_product_images"};

// How many copies table holds of the rows of either product. The count reads key entries alone,
// never a row: every key layout of these tables, of a new database and of an upgraded one, has a
// key that holds product_id (the primary key (id, product_id), or the pictures' (product_id,
// image_name)), so that no copy of another pair is read however large the archive has grown.
int Count(const QString &table, int productId, int otherId);
// Whether any of the tables holds a copy of either product's rows: a finalization of their pair
// has begun.
bool Any(int productId, int otherId);

// The condition that a row of table is one of the product's copies (and meets narrowing): their
// ids, read first as ProductSource reads the copies, and the product, named with the table, its
// values appended to values. For a statement that cannot take ProductSource: a write, a join.
QString OfProduct(const QString &table, int productId, QZValues &values, const QString &narrowing = {},
                  const QZValues &narrowingValues = {});
// The condition that a row of table is the product's (and meets narrowing): OfProduct for the
// archived copies, by product_id for a live table.
QString ProductRows(const QString &table, bool archived, int productId, QZValues &values,
                    const QString &narrowing = {}, const QZValues &narrowingValues = {});
// The product's rows of table that meet narrowing (over narrowingValues, when given) as a SELECT
// of table alone reads them: "<table> ... WHERE <condition>", its values appended to values. A
// live table by product_id. The archived copies: where a key of table begins with product_id (the
// pictures of an upgraded database) through it; on a table without one (every table of a new
// database, whose primary key is (id, product_id)) through one range of the primary key, each
// entry's product_id met before its row is read: no row of another pair is read, nor more than
// the key's entries, and the pictures' key by name, which leads through every same-named picture
// of the archive, is never taken.
QString ProductSource(const QString &table, bool archived, int productId, QZValues &values,
                      const QString &narrowing = {}, const QZValues &narrowingValues = {});
}
