/*
 * Runs the transactions tab's statements on table products and on the details and owner tables,
 * through QZSql with named p_ parameters. Reads give none for a missing row, or a list built from
 * each QZRow. Details, Owner, Price and Currency go through ReadRow, where QZDetailsSource picks
 * the live table or its archived copy. The writes repeat in their WHERE the state they expect, so
 * a row changed meanwhile is left alone. ForOpening reads what Claim overwrites, and PutBack
 * writes that back.
 */
#include "transactions/QZTransProductsStore.h"

#include "catalogue/QZArchiveCopies.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZStringUnit.h"

namespace
{
// Reads one column of one product's row.
std::optional<int> ProductColumn(const QString &sql, const char *column, int productId)
{
    // Only a missing row gives none: the lambda always returns an int, so a NULL column comes back
    // as row.Int makes it.
    return QZSql::FirstRow<int>(sql, {{"p_id", productId}}, [column](const QZRow &row) { return row.Int(column); });
}

// The decimal columns in the general format: the driver's own text of a number may take the
// exponent form ("1e+05").
QStringList Texts(const QZRow &row, const QList<const char *> &columns)
{
    // Held as QByteArray so that contains compares the name's characters and not the pointer it
    // comes as.
    static const QList<QByteArray> decimals{"total_surface", "level_surface", "price"};
    QStringList texts;
    // Gives one text per column, in order. A non-NULL decimal is read as a double and formatted by
    // FloatToText; any other column, and a NULL decimal, is row.Text. Example: for DetailsColumns,
    // texts[6] is total_surface through FloatToText and texts[0] is country as row.Text.
    for (const char *column : columns)
        texts << (decimals.contains(column) && !row.IsNull(column) ? QZString::FloatToText(row.Double(column))
                                                                   : row.Text(column));
    return texts;
}

// The product's row of the live table, or of its archived copy, as a SELECT reads it
// (QZArchiveCopies::ProductSource), by values.
QString Of(const QString &live, const QString &archive, int productId, QZDetailsSource source, QZValues &values)
{
    const bool archived = source != QZDetailsSource::Live;
    return QZArchiveCopies::ProductSource(archived ? archive : live, archived, productId, values);
}

// The columns of the product's row of either table.
template <typename T, typename Make>
std::optional<T> ReadRow(const QString &columns, const QString &live, const QString &archive, int productId,
                         QZDetailsSource source, Make &&make)
{
    QZValues values;
    // Of fills values before the query binds them. The column list and the FROM text go into the
    // statement as text, and only values are bound.
    const QString from = Of(live, archive, productId, source, values);
    return QZSql::FirstRow<T>("SELECT " + columns + " FROM " + from, values, std::forward<Make>(make));
}

// Example: DetailsColumns gives "id, product_id, country, state, ...". Texts reads only the listed
// columns, so id and product_id never reach the texts.
QString Names(const QList<const char *> &columns)
{
    QStringList names{"id", "product_id"};
    for (const char *column : columns)
        names << column;
    return names.join(", ");
}
}

// ReadRow selects these names from product_details and from trans_product_details alike, so a
// column added here must exist in both tables. A column's place here is its place in texts.
const QList<const char *> &QZTransProductsStore::DetailsColumns()
{
    static const QList<const char *> columns{
        "country",          "state",           "city",          "district",          "street_name",
        "street_number",    "total_surface",   "level_surface", "surface_unit",      "levels_number",
        "sublevels_number", "block_number",    "apartment_number", "apartment_level", "address_details",
        "rooms_number",     "bathrooms_number", "rent_period_start", "rent_period_end", "rent_type",
        "price",            "currency",        "details"};
    return columns;
}

// The same holds for owner_details and trans_owner_details. None of these names is a decimal, so
// each is read as text.
const QList<const char *> &QZTransProductsStore::OwnerColumns()
{
    static const QList<const char *> columns{
        "firstname",   "middlename",  "lastname",       "cnp",         "seria",           "seria_number",
        "social_security_number", "country", "state",   "city",        "district",        "street_name",
        "street_number", "apartment_number", "block_number", "address_details", "homephone", "officephone",
        "mobilephone", "email",       "details"};
    return columns;
}

QList<QZOpenedPair> QZTransProductsStore::OpenedPairs(int agentId)
{
    // Only the agent's executed products with transaction_type 1 or 3 are taken as mains. The
    // partner comes through trs_associated_id, and the LEFT JOIN keeps a main whose partner row is
    // gone, with second_id NULL.
    return QZSql::Rows<QZOpenedPair>(
        "SELECT m.id, m.agent_id, m.category_id, m.product_name, m.type, m.public, s.id AS second_id, "
        "s.agent_id AS second_agent_id, s.product_name AS second_name, s.type AS second_type, "
        "s.public AS second_public FROM products m LEFT JOIN products s ON s.id=m.trs_associated_id "
        "WHERE m.agent_id=:p_agent_id AND m.transaction_executed=1 AND (m.transaction_type=1 OR m.transaction_type=3) "
        "ORDER BY m.type, m.product_name ASC",
        {{"p_agent_id", agentId}}, [](const QZRow &row) {
            QZOpenedPair pair;
            // FromRow reads the main's unaliased columns; the partner's are renamed second_* so
            // they do not clash with them.
            pair.main = QZProductsStore::FromRow(row);
            pair.categoryId = pair.main.categoryId;
            // The partner's category is not selected, so it takes the main's.
            if (!row.IsNull("second_id"))
                pair.second = QZProductRow{row.Int("second_id"),      row.Int("second_agent_id"), pair.categoryId,
                                           row.Text("second_name"),   row.Int("second_type"),
                                           row.Int("second_public")};
            return pair;
        });
}

QList<QZProductRow> QZTransProductsStore::FreeProducts(int agentId)
{
    return QZSql::Rows<QZProductRow>(
        "SELECT id, agent_id, category_id, product_name, type, public FROM products WHERE (agent_id=:p_agent_id OR "
        "public=1) AND active=1 AND transaction_executed=0 ORDER BY type, product_name ASC",
        {{"p_agent_id", agentId}}, QZProductsStore::FromRow);
}

std::optional<QZProductHeader> QZTransProductsStore::Header(int productId)
{
    return QZSql::FirstRow<QZProductHeader>(
        "SELECT agent_id, category_id, path_agent, path_category, product_name, transaction_type, "
        "transaction_executed, trs_associated_id, active, type FROM products WHERE id=:p_id",
        {{"p_id", productId}}, [](const QZRow &row) { return QZProductHeader{row.Text("product_name"), row.Int("type")}; });
}

std::optional<int> QZTransProductsStore::TransactionExecuted(int productId)
{
    return ProductColumn("SELECT transaction_executed FROM products WHERE id=:p_id", "transaction_executed", productId);
}

std::optional<int> QZTransProductsStore::Public(int productId)
{
    return ProductColumn("SELECT public FROM products WHERE id=:p_id", "public", productId);
}

std::optional<int> QZTransProductsStore::AgentId(int productId)
{
    return ProductColumn("SELECT agent_id FROM products WHERE id=:p_id", "agent_id", productId);
}

std::optional<QZProductValues> QZTransProductsStore::Details(int productId, QZDetailsSource source)
{
    // A NULL price is 0 in price, while its text is whatever row.Text gives for NULL, since Texts
    // formats only non-NULL decimals.
    return ReadRow<QZProductValues>(Names(DetailsColumns()), "product_details", "trans_product_details", productId,
                                    source, [](const QZRow &row) {
                                        return QZProductValues{Texts(row, DetailsColumns()),
                                                               row.IsNull("price") ? 0.0 : row.Double("price")};
                                    });
}

std::optional<QStringList> QZTransProductsStore::Owner(int productId, QZDetailsSource source)
{
    return ReadRow<QStringList>(Names(OwnerColumns()), "owner_details", "trans_owner_details", productId, source,
                                [](const QZRow &row) { return Texts(row, OwnerColumns()); });
}

std::optional<double> QZTransProductsStore::Price(int productId, QZDetailsSource source)
{
    return ReadRow<double>("price", "product_details", "trans_product_details", productId, source,
                           [](const QZRow &row) { return row.IsNull("price") ? 0.0 : row.Double("price"); });
}

std::optional<QString> QZTransProductsStore::Currency(int productId, QZDetailsSource source)
{
    return ReadRow<QString>("currency", "product_details", "trans_product_details", productId, source,
                            [](const QZRow &row) { return row.Text("currency"); });
}

bool QZTransProductsStore::SetTypeIfFree(int productId, int type, int agentId)
{
    // The statement alone decides, at the moment the UPDATE runs. A product claimed by anyone
    // after it was read is left alone and gives false.
    return QZSql::Execute("UPDATE products SET type=:p_type WHERE id=:p_id AND transaction_executed=0 AND active=1 "
                          "AND (agent_id=:p_agent_id OR public=1)",
                          {{"p_type", type}, {"p_id", productId}, {"p_agent_id", agentId}})
               .rowsMatched
           > 0;
}

std::optional<QZOpeningProduct> QZTransProductsStore::ForOpening(int productId)
{
    return QZSql::FirstRow<QZOpeningProduct>(
        "SELECT category_id, product_name, public, agent_id, path_agent, transaction_executed, active, type FROM "
        "products WHERE id=:p_id",
        {{"p_id", productId}}, [](const QZRow &row) {
            return QZOpeningProduct{row.Int("category_id"),          row.Text("product_name"), row.Int("public"),
                                    row.Int("agent_id"),             row.Text("path_agent"),
                                    row.Int("transaction_executed"), row.Int("active"),        row.Int("type")};
        });
}

bool QZTransProductsStore::Claim(int productId, int code, int partnerId, int agentId, const QString &agentPath)
{
    // Example: a free public product of agent 7, claimed by agent 5 beside product 20, matches
    // through public=1. It becomes agent 5's, private and executed, paired with 20. A second Claim
    // then finds transaction_executed=1 and returns false.
    return QZSql::Execute("UPDATE products SET transaction_type=:p_transaction_type, transaction_executed=1, "
                          "trs_associated_id=:p_trs_associated_id, public=0, agent_id=:p_agent_id, "
                          "path_agent=:p_path_agent WHERE id=:p_id AND transaction_executed=0 AND "
                          "(agent_id=:p_agent_id OR public=1)",
                          {{"p_transaction_type", code},
                           {"p_trs_associated_id", partnerId},
                           {"p_agent_id", agentId},
                           {"p_path_agent", agentPath},
                           {"p_id", productId}})
               .rowsMatched
           == 1;
}

void QZTransProductsStore::PutBack(int productId, int partnerId, const QZOpeningProduct &kept)
{
    // Matches only while the row is still executed and paired with partnerId, so a product already
    // freed or paired anew is left as it is. The caller is not told either way.
    QZSql::Execute("UPDATE products SET transaction_type=0, transaction_executed=0, trs_associated_id=0, "
                   "public=:p_public, agent_id=:p_agent_id, path_agent=:p_path_agent WHERE id=:p_id AND "
                   "transaction_executed=1 AND trs_associated_id=:p_trs_associated_id",
                   {{"p_public", kept.isPublic},
                    {"p_agent_id", kept.agentId},
                    {"p_path_agent", kept.pathAgent},
                    {"p_id", productId},
                    {"p_trs_associated_id", partnerId}});
}

void QZTransProductsStore::Release(int productId, int partnerId)
{
    // Unlike PutBack, it leaves public, agent_id and path_agent as the claim set them.
    QZSql::Execute("UPDATE products SET transaction_type = 0, transaction_executed = 0, trs_associated_id = 0 "
                   "WHERE id=:p_id AND transaction_executed=1 AND trs_associated_id=:p_partner_id",
                   {{"p_id", productId}, {"p_partner_id", partnerId}});
}

std::optional<int> QZTransProductsStore::Partner(int productId)
{
    // A product freed by Release or PutBack holds trs_associated_id 0, so it gives 0, not none.
    return ProductColumn("SELECT trs_associated_id FROM products WHERE id=:p_id", "trs_associated_id", productId);
}
