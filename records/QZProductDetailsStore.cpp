/*
 * Reads and writes one product's details row or its owner's, either in the live table or in its
 * trans_ archive copy. ForMode picks the table and column list from the family and a mode of 0
 * (live) or 1 (archived). QZArchiveCopies builds the FROM source or WHERE condition that finds the
 * product's row in the chosen table, and adds its own bound values. Save updates the row under
 * QZProductParent::WriteRow and inserts one when no row matched. The lookup lists of countries,
 * states and currencies are read, sorted, from their own tables.
 */
#include "records/QZProductDetailsStore.h"

#include "catalogue/QZArchiveCopies.h"
#include "catalogue/QZProductParent.h"
#include "foundation/QZSqlUnit.h"
#include "platform/errors/Exception.h"

namespace
{
// The product family's 23 columns; rows are read, updated and inserted in this order.
const QList<const char *> productColumns{
    "country",          "state",          "city",           "district",         "street_name",
    "street_number",    "total_surface",  "level_surface",  "surface_unit",     "levels_number",
    "sublevels_number", "block_number",   "apartment_number", "apartment_level", "address_details",
    "rooms_number",     "bathrooms_number", "rent_period_start", "rent_period_end", "rent_type",
    "price",            "currency",       "details"};

// The owner family's 21 columns.
const QList<const char *> ownerColumns{
    "firstname",   "middlename",    "lastname",         "cnp",          "seria",          "seria_number",
    "social_security_number",       "country",          "state",        "city",           "district",
    "street_name", "street_number", "apartment_number", "block_number", "address_details", "homephone",
    "officephone", "mobilephone",   "email",            "details"};

QString Parameter(const char *column)
{
    // "country" gives ":p_country", the name under which Bound supplies the value, without the
    // colon.
    return QString(":p_") + column;
}

// Every column needs a value: a missing key raises, extra keys are ignored, and a null QVariant is
// passed on as it is.
QZValues Bound(const QList<const char *> &columns, const QVariantHash &values)
{
    QZValues bound;
    for (const char *column : columns) {
        const auto value = values.constFind(QString::fromLatin1(column));
        if (value == values.constEnd())
            throw Exception(QString("No value for the column \"%1\".").arg(column));
        bound.append({QString("p_") + column, *value});
    }
    return bound;
}

QStringList Texts(const QString &sql, const char *column)
{
    return QZSql::Rows<QString>(sql, {}, [column](const QZRow &row) { return row.Text(column); });
}
}

QZProductDetailsStore::QZProductDetailsStore(QString table_, bool archived_, const QList<const char *> &columns_,
                                             QString shownName_)
    : table(std::move(table_)), archived(archived_), columns(columns_), shownName(std::move(shownName_))
{
}

std::optional<QZProductDetailsStore> QZProductDetailsStore::ForMode(Family family, int mode, const QString &shownName)
{
    // Any mode other than 0 or 1 gives none.
    if (mode != 0 && mode != 1)
        return std::nullopt;
    const bool archived = mode == 1;
    if (family == Family::Product)
        return QZProductDetailsStore(archived ? "trans_product_details" : "product_details", archived, productColumns,
                                     shownName);
    return QZProductDetailsStore(archived ? "trans_owner_details" : "owner_details", archived, ownerColumns, shownName);
}

std::optional<QVariantHash> QZProductDetailsStore::Row(int productId) const
{
    QStringList names;
    for (const char *column : columns)
        names << column;
    QZValues bound;
    // ProductSource adds the values it needs to bound, and the query then binds them.
    const QString from = QZArchiveCopies::ProductSource(table, archived, productId, bound);
    return QZSql::FirstRow<QVariantHash>(
        "SELECT id, product_id, " + names.join(", ") + " FROM " + from, bound,
        [this](const QZRow &row) {
            QVariantHash values;
            for (const char *column : columns)
                values.insert(QString::fromLatin1(column), row.IsNull(column) ? QVariant() : QVariant(row.Text(column)));
            return values;
        });
}

bool QZProductDetailsStore::Exists(int productId) const
{
    QZValues values;
    const QString from = QZArchiveCopies::ProductSource(table, archived, productId, values);
    return QZSql::Count("SELECT COUNT(*) AS num FROM " + from, values) > 0;
}

int QZProductDetailsStore::Update(int productId, const QVariantHash &values) const
{
    QStringList assignments;
    for (const char *column : columns)
        assignments << column + QString("=") + Parameter(column);
    // The values are bound before the condition is built, so ProductRows can append its own values
    // to the same list.
    QZValues bound = Bound(columns, values);
    const QString condition = QZArchiveCopies::ProductRows(table, archived, productId, bound);
    // rowsMatched counts rows found, not rows changed, so saving unchanged values still counts the
    // row and Save does not insert.
    return QZSql::Execute("UPDATE " + table + " SET " + assignments.join(", ") + " WHERE " + condition, bound)
        .rowsMatched;
}

void QZProductDetailsStore::Insert(int productId, const QVariantHash &values) const
{
    QStringList names{"product_id"}, parameters{":p_product_id"};
    for (const char *column : columns) {
        names << column;
        parameters << Parameter(column);
    }
    // product_id is bound ahead of the columns' values.
    QZSql::Execute("INSERT INTO " + table + "(" + names.join(", ") + ") VALUES(" + parameters.join(", ") + ")",
                   QZValues{{"p_product_id", productId}} + Bound(columns, values));
}

void QZProductDetailsStore::Save(int productId, const QVariantHash &values) const
{
    // The editors let a product's agent, and every agent while it is public, save.
    QZProductParent::WriteRow(productId, table, archived, QZProductParent::Rights::AgentOrPublic, shownName, [&] {
        // Update runs first, and a new row is inserted only when no row matched.
        if (Update(productId, values) == 0)
            Insert(productId, values);
    });
}

QStringList QZProductDetailsStore::Countries()
{
    // Returns each row's column text, in query order.
    return Texts("SELECT country FROM countries ORDER BY country ASC", "country");
}

QStringList QZProductDetailsStore::States()
{
    return Texts("SELECT state FROM usstates ORDER BY state ASC", "state");
}

QStringList QZProductDetailsStore::Currencies()
{
    return Texts("SELECT currency FROM currency ORDER BY currency ASC", "currency");
}
