#include "transactions/QZArchiveStore.h"

#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"
#include "transactions/QZTransProductsStore.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <map>

namespace
{
struct Tables
{
    QString live;
    QString archive;
    QList<const char *> columns;   // besides id and product_id
    // Rows with equal values here stand for one another: those of a product, a picture's of
    // its product and name. The product's comes first.
    QStringList peers;
};

const Tables &TablesOf(QZArchiveKind kind)
{
    static const Tables owner{"owner_details", "trans_owner_details", QZTransProductsStore::OwnerColumns(),
                              {"product_id"}};
    static const Tables details{"product_details", "trans_product_details", QZTransProductsStore::DetailsColumns(),
                                {"product_id"}};
    static const Tables images{"product_images", "trans_product_images", {"image_name", "img"},
                               {"product_id", "image_name"}};
    if (kind == QZArchiveKind::OwnerDetails)
        return owner;
    return kind == QZArchiveKind::ProductDetails ? details : images;
}

const QString ofBoth = "product_id=:p_main_id OR product_id=:p_second_id";

QZValues Both(int mainId, int secondId)
{
    return {{"p_main_id", mainId}, {"p_second_id", secondId}};
}

// The condition that a row is a peer of values, its parameters named with suffix.
QString PeerOf(const QStringList &peers, const QString &suffix)
{
    QStringList conditions;
    for (const QString &column : peers)
        conditions << column + "=:p_" + column + suffix;
    return conditions.join(" AND ");
}

QZValues PeerValues(const QStringList &peers, const QVariantList &values, const QString &suffix)
{
    QZValues bound;
    for (qsizetype column = 0; column < peers.size(); ++column)
        bound.append({"p_" + peers.at(column) + suffix, values.at(column)});
    return bound;
}

// The peer values of the pair's live rows, each once as the database compares them.
QList<QVariantList> PeerGroups(const Tables &tables, int mainId, int secondId)
{
    return QZSql::Rows<QVariantList>(
        "SELECT DISTINCT " + tables.peers.join(", ") + " FROM " + tables.live + " WHERE " + ofBoth,
        Both(mainId, secondId), [&tables](const QZRow &row) {
            QVariantList values{row.Int("product_id")};
            if (tables.peers.size() > 1)
                values << row.Text("image_name");
            return values;
        });
}

// The live rows of a group of peers beyond as many as the archive holds, in id order.
QList<int> Uncopied(const Tables &tables, const QVariantList &group)
{
    return QZSql::Rows<int>("SELECT id FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY id) AS place FROM " + tables.live
                                + " WHERE " + PeerOf(tables.peers, "1") + ") AS peers WHERE place > (SELECT COUNT(*) FROM "
                                + tables.archive + " WHERE " + PeerOf(tables.peers, "2") + ") ORDER BY id",
                            PeerValues(tables.peers, group, "1") + PeerValues(tables.peers, group, "2"),
                            [](const QZRow &row) { return row.Int("id"); });
}

bool HasRows(const QString &table, int mainId, int secondId)
{
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + table + " WHERE " + ofBoth, Both(mainId, secondId)) > 0;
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

void CopyRow(const Tables &tables, int id, int productId)
{
    QStringList columns{"product_id"};
    QStringList values{"product_id"};
    for (const char *column : tables.columns) {
        columns << column;
        values << Archived(column);
    }
    QZSql::Execute("INSERT INTO " + tables.archive + "(" + columns.join(", ") + ") SELECT " + values.join(", ")
                       + " FROM " + tables.live + " WHERE id=:p_id AND product_id=:p_product_id",
                   {{"p_id", id}, {"p_product_id", productId}});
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

bool QZArchiveStore::HasCopies(int mainId, int secondId)
{
    return std::any_of(kinds.begin(), kinds.end(),
                       [=](QZArchiveKind kind) { return HasRows(TablesOf(kind).archive, mainId, secondId); });
}

void QZArchiveStore::CopyMissing(QZArchiveKind kind, int mainId, int secondId)
{
    const Tables &tables = TablesOf(kind);
    // The live rows by id, with their products: the archive keeps them in the order they were stored.
    std::map<int, int> missing;
    for (const QVariantList &group : PeerGroups(tables, mainId, secondId))
        for (const int id : Uncopied(tables, group))
            missing.emplace(id, group.first().toInt());
    for (const auto &[id, productId] : missing)
        CopyRow(tables, id, productId);
}

void QZArchiveStore::DeleteLive(QZArchiveKind kind, int mainId, int secondId)
{
    QZChange::DeleteOneByOne(TablesOf(kind).live, ofBoth, Both(mainId, secondId));
}

void QZArchiveStore::DeleteCopies(QZArchiveKind kind, int mainId, int secondId)
{
    QZChange::DeleteOneByOne(TablesOf(kind).archive, ofBoth, Both(mainId, secondId));
}

void QZArchiveStore::MarkExecuted(int transactionId)
{
    QZSql::Execute("UPDATE transactions SET executed=1, finalize_date=NOW() WHERE id=:p_id", {{"p_id", transactionId}});
}

void QZArchiveStore::DeleteProduct(int id)
{
    QZSql::Execute("DELETE FROM products WHERE id=:p_id", {{"p_id", id}});
}
