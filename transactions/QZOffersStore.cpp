/*
 * Builds and runs the two statements of the possible offers. Reference reads the shown product's
 * values of the shared fields and its price, and Find turns a QZOfferSearch into a statement of
 * free counterparts. Fields fixes one order for both, so an index in a search's sharedFields picks
 * both the field and the reference's value at that position. Find adds one equality per chosen
 * field and an optional price window to a fixed base, then orders by product name.
 */
#include "transactions/QZOffersStore.h"

#include "foundation/QZSqlUnit.h"

namespace
{
// Reference reads each column by its name, so the order of the columns here does not matter.
const QString referenceStatement = "SELECT country, state, city, district, "
                                   "street_name, street_number, total_surface, "
                                   "level_surface, surface_unit, levels_number, "
                                   "sublevels_number, block_number, apartment_number, "
                                   "apartment_level, rooms_number, bathrooms_number, price "
                                   "FROM product_details WHERE product_id=:p_id";

// Only active, unexecuted products of either type in the category, owned by the searching agent or
// public. The join with product_details means a product without a details row is never found. Find
// reads these columns by their aliases.
const QString offersStatement = "SELECT products.id    AS x_id, "
                                "products.agent_id     AS x_agent_id, "
                                "products.category_id  AS x_category_id, "
                                "products.type         AS x_type, "
                                "products.public       AS x_public, "
                                "products.product_name AS x_product_name, "
                                "categories.name       AS x_cat_name, "
                                "users.username        AS x_agent_name "
                                "FROM  products, product_details, categories, users "
                                "WHERE products.active=1 "
                                "AND   products.transaction_executed=0 "
                                "AND   (products.type=:p_type1 OR products.type=:p_type2) "
                                "AND   products.category_id=:p_category_id "
                                "AND   products.category_id=categories.id "
                                "AND   (products.agent_id=:p_agent_id OR products.public=1) "
                                "AND   products.agent_id=users.id "
                                "AND   products.id=product_details.product_id ";
// Appended only when the search sets a window.
const QString priceWindow = "AND product_details.price>=:p_price_min "
                            "AND product_details.price<=:p_price_max ";
const QString offersOrder = " ORDER BY products.product_name ASC ";

// Each shared field is compared with its own parameter, named after its column.
QString Parameter(const QZOffersStore::Field &field)
{
    // For example, "city" becomes "p_city". No field's parameter matches a fixed one such as
    // p_type1 or p_price_min, so the two cannot collide.
    return QString("p_") + field.column;
}
}

// Built once, on the first call. The positions follow the page's boxes, and search indexes rely on
// them.
const QList<QZOffersStore::Field> &QZOffersStore::Fields()
{
    static const QList<Field> fields{
        {"country", false},         {"state", false},           {"city", false},
        {"district", false},        {"street_name", false},     {"street_number", false},
        {"block_number", false},    {"apartment_number", false}, {"apartment_level", true},
        {"total_surface", true},    {"level_surface", true},    {"surface_unit", false},
        {"levels_number", true},    {"sublevels_number", true}, {"rooms_number", true},
        {"bathrooms_number", true}};
    return fields;
}

QZOfferReference QZOffersStore::Reference(int productId)
{
    // Only the first details row counts. Without one, read is empty and the defaults below are
    // used.
    const std::optional<QZOfferReference> read =
        QZSql::FirstRow<QZOfferReference>(referenceStatement, {{"p_id", productId}}, [](const QZRow &row) {
            QZOfferReference reference;
            for (const Field &field : Fields())
                reference.values << row.Text(field.column);
            // A NULL price counts as 0.
            reference.price = row.IsNull("price") ? 0 : row.Double("price");
            return reference;
        });
    if (read)
        return *read;
    // Without a details row, number fields get "0" and text fields the empty text. For example,
    // values[9] (total_surface) is "0" and values[0] (country) is "".
    QZOfferReference defaults;
    for (const Field &field : Fields())
        defaults.values << (field.number ? "0" : "");
    return defaults;
}

QList<QZOffer> QZOffersStore::Find(const QZOfferSearch &search)
{
    QString sql = offersStatement;
    QZValues values{{"p_type1", search.type1},
                    {"p_type2", search.type2},
                    {"p_category_id", search.categoryId},
                    {"p_agent_id", search.agentId}};
    // Each index must be valid in both Fields and search.values. Index 2, for example, appends
    // "AND product_details.city=:p_city " and binds it to values.at(2).
    for (const int index : search.sharedFields) {
        const Field &field = Fields().at(index);
        sql += QString("AND product_details.") + field.column + "=:" + Parameter(field) + " ";
        values.append({Parameter(field), search.values.at(index)});
    }
    // first is the lower bound and second the upper, both included.
    if (search.priceWindow) {
        sql += priceWindow;
        values.append({"p_price_min", search.priceWindow->first});
        values.append({"p_price_max", search.priceWindow->second});
    }
    sql += offersOrder;
    return QZSql::Rows<QZOffer>(sql, values, [](const QZRow &row) {
        return QZOffer{row.Int("x_id"),         row.Int("x_agent_id"),         row.Int("x_category_id"),
                       row.Int("x_type"),       row.Int("x_public"),           row.Text("x_product_name"),
                       row.Text("x_cat_name"),  row.Text("x_agent_name")};
    });
}
