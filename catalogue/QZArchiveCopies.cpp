#include "catalogue/QZArchiveCopies.h"

#include "foundation/QZSqlUnit.h"

namespace QZArchiveCopies
{
int Count(const QString &table, int productId, int otherId)
{
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + table
                            + " WHERE product_id=:p_product_id OR product_id=:p_other_id",
                        {{"p_product_id", productId}, {"p_other_id", otherId}});
}
}
