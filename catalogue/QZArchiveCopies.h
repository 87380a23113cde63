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

// The condition that a row of table is one of the product's copies (and meets narrowing, over
// narrowingValues, when given), its values appended to values. The ids come first from a key that holds
// product_id, and narrowing is then met on the product's rows read by the primary key: no row
// of another pair is read, nor more than the key entries of the table. No table of the archive
// has a key that begins with product_id on a new database, and there the pictures' key by name
// leads through every same-named picture of the archive. The columns are named with the table,
// the values after it, so that the conditions of two tables make one statement.
QString OfProduct(const QString &table, int productId, QZValues &values, const QString &narrowing = {},
                  const QZValues &narrowingValues = {});
// The condition that a row of table is the product's (and meets narrowing): OfProduct for the
// archived copies, by product_id for a live table.
QString ProductRows(const QString &table, bool archived, int productId, QZValues &values,
                    const QString &narrowing = {}, const QZValues &narrowingValues = {});
}
