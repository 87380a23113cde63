/*
 * Builds SQL fragments that pick a product's rows from the archive tables or from live tables,
 * appending their bound values to the caller's QZValues. Source chooses how a SELECT reaches the
 * archived copies by checking information_schema for a key that begins with product_id. OfProduct
 * reads the matching ids first and returns an IN list of them, for statements that cannot take a
 * source. Count and Any look for copies of either of two products.
 */
#include "catalogue/QZArchiveCopies.h"

#include "foundation/QZSqlUnit.h"

#include <algorithm>

namespace
{
// Whether a key of table begins with product_id. The layout is read each time: the setup tool
// may upgrade the tables between two runs of the program.
bool KeyedByProduct(const QString &table)
{
    // SEQ_IN_INDEX=1 asks whether product_id is the first column of any index of that table in the
    // current schema.
    return QZSql::Count("SELECT COUNT(*) AS num FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND "
                        "TABLE_NAME=:p_table AND SEQ_IN_INDEX=1 AND COLUMN_NAME='product_id'",
                        {{"p_table", table}})
           > 0;
}

// ProductSource of the archived copies.
QString Source(const QString &table, int productId, QZValues &values, const QString &narrowing,
               const QZValues &narrowingValues)
{
    // The placeholder carries the table's name, for example p_trans_owner_details_of, so fragments
    // of two tables in one statement do not clash.
    const QString product = "p_" + table + "_of";
    values.append({product, productId});
    values += narrowingValues;
    const QString rows = table + ".product_id=:" + product + (narrowing.isEmpty() ? "" : " AND (" + narrowing + ")");
    // When product_id leads a key, the plain condition is enough; otherwise the primary key is
    // forced with the range id > 0.
    if (KeyedByProduct(table))
        return table + " WHERE " + rows;
    // The range holds every entry, so that the server would rather read the rows whole: forced.
    return table + " FORCE INDEX (PRIMARY) WHERE " + table + ".id > 0 AND " + rows;
}
}

namespace QZArchiveCopies
{
int Count(const QString &table, int productId, int otherId)
{
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + table
                            + " WHERE product_id=:p_product_id OR product_id=:p_other_id",
                        {{"p_product_id", productId}, {"p_other_id", otherId}});
}

QString OfProduct(const QString &table, int productId, QZValues &values, const QString &narrowing,
                  const QZValues &narrowingValues)
{
    QZValues bound;
    const QString source = Source(table, productId, bound, narrowing, narrowingValues);
    const QList<int> copies = QZSql::Rows<int>("SELECT " + table + ".id FROM " + source, bound,
                                               [](const QZRow &row) { return row.Int("id"); });
    // With no copies it returns FALSE, so the caller's statement matches nothing instead of
    // holding an empty IN list.
    if (copies.isEmpty())
        return "FALSE";
    QStringList names;
    for (qsizetype row = 0; row < copies.size(); ++row) {
        // Example: two copies in trans_product_images bind p_trans_product_images_0 and
        // p_trans_product_images_1, giving "trans_product_images.id IN (:p_trans_product_images_0,
        // :p_trans_product_images_1)".
        names << QString("p_%1_%2").arg(table).arg(row);
        values.append({names.last(), copies.at(row)});
    }
    // Appended again because Source's values went to the local bound, not to values.
    values.append({"p_" + table + "_of", productId});
    return table + ".id IN (:" + names.join(", :") + ") AND " + table + ".product_id=:p_" + table + "_of";
}

QString ProductRows(const QString &table, bool archived, int productId, QZValues &values, const QString &narrowing,
                    const QZValues &narrowingValues)
{
    if (archived)
        return OfProduct(table, productId, values, narrowing, narrowingValues);
    // For a live table the placeholder does not carry the table's name, unlike the archived
    // fragments.
    values.append({"p_product_id", productId});
    // narrowingValues are appended only when a narrowing is given.
    if (narrowing.isEmpty())
        return "product_id=:p_product_id";
    values += narrowingValues;
    return "product_id=:p_product_id AND (" + narrowing + ")";
}

QString ProductSource(const QString &table, bool archived, int productId, QZValues &values, const QString &narrowing,
                      const QZValues &narrowingValues)
{
    if (archived)
        return Source(table, productId, values, narrowing, narrowingValues);
    return table + " WHERE " + ProductRows(table, false, productId, values, narrowing, narrowingValues);
}

bool Any(int productId, int otherId)
{
    // Stops at the first table with a copy.
    return std::any_of(tables.begin(), tables.end(),
                       [=](const QString &table) { return Count(table, productId, otherId) > 0; });
}
}
