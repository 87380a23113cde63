#include "transactions/QZArchiveStore.h"

#include "foundation/QZSqlUnit.h"
#include "transactions/QZTransProductsStore.h"

#include <QStringList>

#include <algorithm>

namespace
{
struct Tables
{
    QString live;
    QString archive;
    QList<const char *> columns;   // besides id and product_id
};

const Tables &TablesOf(QZArchiveKind kind)
{
    static const Tables owner{"owner_details", "trans_owner_details", QZTransProductsStore::OwnerColumns()};
    static const Tables details{"product_details", "trans_product_details", QZTransProductsStore::DetailsColumns()};
    static const Tables images{"product_images", "trans_product_images", {"image_name", "img"}};
    if (kind == QZArchiveKind::OwnerDetails)
        return owner;
    return kind == QZArchiveKind::ProductDetails ? details : images;
}

const QString ofBoth = " WHERE product_id=:p_main_id OR product_id=:p_second_id";

QZValues Both(int mainId, int secondId)
{
    return {{"p_main_id", mainId}, {"p_second_id", secondId}};
}

bool HasRows(const QString &table, int mainId, int secondId)
{
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM " + table + ofBoth, Both(mainId, secondId),
                                [](const QZRow &row) { return row.Int("num"); })
               .value_or(0)
           > 0;
}

// The value a live column is archived as: numbers, dates and bytes as they are, a NULL price
// as 0, a NULL text as "".
QString Archived(const QString &column)
{
    static const QStringList asTheyAre{"total_surface",    "level_surface",   "levels_number",     "sublevels_number",
                                       "apartment_level",  "rooms_number",    "bathrooms_number",  "rent_period_start",
                                       "rent_period_end",  "img"};
    if (asTheyAre.contains(column))
        return column;
    return "IFNULL(" + column + (column == "price" ? ", 0)" : ", '')");
}
}

const QList<QZArchiveKind> QZArchiveStore::kinds = {QZArchiveKind::OwnerDetails, QZArchiveKind::ProductDetails,
                                                     QZArchiveKind::Images};

const QStringList QZArchiveStore::tables = {"products",          "owner_details",         "trans_owner_details",
                                            "product_details",   "trans_product_details", "product_images",
                                            "trans_product_images", "transactions",        "trans_tax",
                                            "trans_contracts"};

std::optional<QZFinalizingRow> QZArchiveStore::Row(int transactionId)
{
    return QZSql::FirstRow<QZFinalizingRow>(
        "SELECT main_id, second_id, transaction_type, executed FROM transactions WHERE id=:p_id",
        {{"p_id", transactionId}}, [](const QZRow &row) {
            return QZFinalizingRow{row.Int("main_id"), row.Int("second_id"), row.Int("transaction_type"),
                                   row.Int("executed")};
        });
}

QList<QZProductCodes> QZArchiveStore::Codes(int mainId, int secondId)
{
    return QZSql::Rows<QZProductCodes>(
        "SELECT id, transaction_type, transaction_executed, trs_associated_id FROM products WHERE id=:p_main_id OR "
        "id=:p_second_id",
        Both(mainId, secondId), [](const QZRow &row) {
            return QZProductCodes{row.Int("id"), row.Int("transaction_type"), row.Int("transaction_executed"),
                                  row.Int("trs_associated_id")};
        });
}

bool QZArchiveStore::HasLive(QZArchiveKind kind, int mainId, int secondId)
{
    return HasRows(TablesOf(kind).live, mainId, secondId);
}

bool QZArchiveStore::HasCopies(int mainId, int secondId)
{
    return std::any_of(kinds.begin(), kinds.end(),
                       [=](QZArchiveKind kind) { return HasRows(TablesOf(kind).archive, mainId, secondId); });
}

void QZArchiveStore::Copy(QZArchiveKind kind, int mainId, int secondId)
{
    const Tables &tables = TablesOf(kind);
    QStringList columns{"product_id"};
    QStringList values{"product_id"};
    for (const char *column : tables.columns) {
        columns << column;
        values << Archived(column);
    }
    QZSql::Execute("INSERT INTO " + tables.archive + "(" + columns.join(", ") + ") SELECT " + values.join(", ")
                       + " FROM " + tables.live + ofBoth + " ORDER BY id",
                   Both(mainId, secondId));
}

void QZArchiveStore::DeleteCopies(QZArchiveKind kind, int mainId, int secondId)
{
    QZSql::Execute("DELETE FROM " + TablesOf(kind).archive + ofBoth, Both(mainId, secondId));
}

void QZArchiveStore::DeleteLive(QZArchiveKind kind, int mainId, int secondId)
{
    QZSql::Execute("DELETE FROM " + TablesOf(kind).live + ofBoth, Both(mainId, secondId));
}

void QZArchiveStore::MarkExecuted(int transactionId)
{
    QZSql::Execute("UPDATE transactions SET executed=1, finalize_date=NOW() WHERE id=:p_id", {{"p_id", transactionId}});
}

void QZArchiveStore::DeleteProduct(int id)
{
    QZSql::Execute("DELETE FROM products WHERE id=:p_id", {{"p_id", id}});
}
