#include "catalogue/QZArchiveCopies.h"

#include "foundation/QZSqlUnit.h"

#include <algorithm>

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
    const auto ids = [](const QString &sql, const QZValues &bound) {
        return QZSql::Rows<int>(sql, bound, [](const QZRow &row) { return row.Int("id"); });
    };
    const auto condition = [&](const QList<int> &found, QZValues &bound) -> QString {
        if (found.isEmpty())
            return "FALSE";
        QStringList names;
        for (qsizetype row = 0; row < found.size(); ++row) {
            names << QString("p_%1_%2").arg(table).arg(row);
            bound.append({names.last(), found.at(row)});
        }
        bound.append({"p_" + table + "_of", productId});
        return table + ".id IN (:" + names.join(", :") + ") AND " + table + ".product_id=:p_" + table + "_of";
    };
    const QList<int> copies =
        ids("SELECT id FROM " + table + " WHERE product_id=:p_product_id", {{"p_product_id", productId}});
    if (narrowing.isEmpty() || copies.isEmpty())
        return condition(copies, values);
    QZValues bound = narrowingValues;
    const QString ofCopies = condition(copies, bound);
    return condition(ids("SELECT id FROM " + table + " FORCE INDEX (PRIMARY) WHERE " + ofCopies + " AND (" + narrowing
                             + ")",
                         bound),
                     values);
}

QString ProductRows(const QString &table, bool archived, int productId, QZValues &values, const QString &narrowing,
                    const QZValues &narrowingValues)
{
    if (archived)
        return OfProduct(table, productId, values, narrowing, narrowingValues);
    values.append({"p_product_id", productId});
    if (narrowing.isEmpty())
        return "product_id=:p_product_id";
    values += narrowingValues;
    return "product_id=:p_product_id AND (" + narrowing + ")";
}

bool Any(int productId, int otherId)
{
    return std::any_of(tables.begin(), tables.end(),
                       [=](const QString &table) { return Count(table, productId, otherId) > 0; });
}
}
