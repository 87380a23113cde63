#include "catalogue/QZProductParent.h"

#include "catalogue/QZArchiveCopies.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"

#include <algorithm>

namespace
{
// Every table the check reads.
const QStringList checked = QStringList{"products", "transactions"} + QZArchiveCopies::tables;

// The product's row as the check reads it.
struct Parent
{
    QString name;
    int partnerId;  // the other product of the pair it is in; itself when it is in none
};

// A finalized transaction names the product, or a Finalize has copied rows of its pair.
bool FinalizationBegun(int productId, int partnerId)
{
    if (QZSql::Count("SELECT COUNT(*) AS num FROM transactions WHERE executed=1 AND (main_id=:p_main_id OR "
                     "second_id=:p_second_id)",
                     {{"p_main_id", productId}, {"p_second_id", productId}})
        > 0)
        return true;
    return std::any_of(QZArchiveCopies::tables.begin(), QZArchiveCopies::tables.end(), [=](const QString &table) {
        return QZArchiveCopies::Count(table, productId, partnerId) > 0;
    });
}

// A product whose row is gone is named as the transactions keep its name, when one does.
QString Named(int productId)
{
    for (const bool main : {true, false})
        if (const auto name = QZProductsStore::NameInTransactions(productId, main))
            return "Product \"" + *name + "\"";
    return QString("Product %1").arg(productId);
}

void Check(int productId)
{
    const auto product = QZSql::FirstRow<Parent>(
        "SELECT product_name, transaction_executed, trs_associated_id FROM products WHERE id=:p_id",
        {{"p_id", productId}}, [productId](const QZRow &row) {
            return Parent{row.Text("product_name"),
                          row.Int("transaction_executed") == 1 ? row.Int("trs_associated_id") : productId};
        });
    if (!product)
        throw EQZRefused(Named(productId)
                         + " no longer exists: it may have been finalized or deleted by another user.");
    if (FinalizationBegun(productId, product->partnerId))
        throw EQZRefused("The transaction of product \"" + product->name
                         + "\" has been partly finalized, so the product cannot be changed any more.\n\n"
                           "Please \"Finalize\" the transaction again to complete its finalization.");
}
}

namespace QZProductParent
{
void Write(int productId, const QStringList &written, const std::function<void()> &write)
{
    const QZTableLocks locks(checked + written);
    Check(productId);
    write();
}

void WriteRow(int productId, const QString &table, bool archived, const std::function<void()> &write)
{
    if (!archived) {
        Write(productId, {table}, write);
        return;
    }
    const QZTableLocks locks({table});
    write();
}
}
