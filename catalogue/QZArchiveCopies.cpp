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

bool Any(int productId, int otherId)
{
    return std::any_of(tables.begin(), tables.end(),
                       [=](const QString &table) { return Count(table, productId, otherId) > 0; });
}
}
