/*
 * Runs the details picker's searches and names the columns each of its sources can be searched by.
 * Columns maps a source to a fixed column list, and Search turns a source into rows whose details
 * array has 21 slots. For the two product sources, ProductsStatement fills one SELECT template
 * with the details table, the chosen column and that table's slotted columns, and SearchProducts
 * reads each result's d_ aliases back into slots in the order of the same slot list. For contacts,
 * QZContactsStore::ListAll runs the query and Slots maps each contact's texts through the person
 * slot order, so every source yields arrays with one layout.
 */
#include "records/QZImportStore.h"

#include "foundation/QZSqlUnit.h"
#include "records/QZContactsStore.h"

namespace
{
// The product source's search columns as caption, table and column, all in product_details; this
// order is the order Columns hands to the picker's column list.
const QList<QZSearchColumn> productColumns{
    {"Country", "product_details", "country"},
    {"State", "product_details", "state"},
    {"City", "product_details", "city"},
    {"District", "product_details", "district"},
    {"Street Name", "product_details", "street_name"},
    {"Street Number", "product_details", "street_number"},
    {"Total Surface", "product_details", "total_surface"},
    {"Level Surface", "product_details", "level_surface"},
    {"Surface Unit", "product_details", "surface_unit"},
    {"Levels Number", "product_details", "levels_number"},
    {"Sublevels Number", "product_details", "sublevels_number"},
    {"Block Number", "product_details", "block_number"},
    {"Apartment Number", "product_details", "apartment_number"},
    {"Apartment Level", "product_details", "apartment_level"},
    {"Address Details", "product_details", "address_details"},
    {"Rooms Number", "product_details", "rooms_number"},
    {"Bathrooms Number", "product_details", "bathrooms_number"},
    {"Rent Type", "product_details", "rent_type"},
    {"Price", "product_details", "price"},
    {"Currency", "product_details", "currency"},
    {"Details", "product_details", "details"},
};

// Owner details and contacts share their captions and columns.
QList<QZSearchColumn> PersonColumns(const char *table)
{
    // Every entry gets the same caption and column for the given table, so the owner_details and
    // contacts lists differ only in their table name.
    QList<QZSearchColumn> list;
    for (const auto &[caption, column] : std::initializer_list<std::pair<const char *, const char *>>{
             {"First Name", "firstname"}, {"Middle Name", "middlename"}, {"Last Name", "lastname"},
             {"Country", "country"}, {"State", "state"}, {"City", "city"}, {"District", "district"},
             {"Street Name", "street_name"}, {"Street Number", "street_number"},
             {"Apartment Number", "apartment_number"}, {"Block Number", "block_number"},
             {"Address Details", "address_details"}, {"CNP (Personal Numerical Code)", "cnp"}, {"Seria", "seria"},
             {"Seria Number", "seria_number"}, {"Social Security Number", "social_security_number"},
             {"Home Phone", "homephone"}, {"Office Phone", "officephone"}, {"Mobile Phone", "mobilephone"},
             {"E-Mail", "email"}, {"Details", "details"}})
        list.append({caption, table, column});
    return list;
}

// Both lists are built once, at static initialisation, from the one caption list.
const QList<QZSearchColumn> ownerColumns = PersonColumns("owner_details");
const QList<QZSearchColumn> contactColumns = PersonColumns("contacts");

// The details array's columns in slot order; a null name: the slot stays empty.
const QList<const char *> productSlots{nullptr, nullptr, nullptr, "country", "state", "city", "district",
                                       "street_name", "street_number", "block_number", "apartment_number",
                                       "address_details", nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, "details"};
// Owner details and contacts fill all 21 slots in the slot order that QZPersonFields documents;
// productSlots keeps the same positions for the address columns it shares, such as country in slot
// 3 and details in slot 20.
const QList<const char *> personSlots{"firstname", "middlename", "lastname", "country", "state", "city",
                                      "district", "street_name", "street_number", "block_number",
                                      "apartment_number", "address_details", "homephone", "officephone",
                                      "mobilephone", "email", "cnp", "seria", "seria_number",
                                      "social_security_number", "details"};

// The details rows of the agent's own products and of every public one; <table> and
// <table_column> stand for the source's table and column, taken from the lists above.
const QString productsStatement = "SELECT products.id AS p_id, products.active AS p_active, products.type AS p_type, "
                                  "products.public AS p_public, products.product_name AS p_product_name, <fields> "
                                  "FROM  products, <table> "
                                  "WHERE <table>.`<table_column>` LIKE CONCAT('%', :param_value, '%') "
                                  "AND   <table>.product_id=products.`id` "
                                  "AND   (products.agent_id=:param_agent_id OR products.public=1) "
                                  "ORDER BY products.`active` DESC, products.`product_name`, <order> ASC";

// Fills the template with one "table.name AS d_name" field and one ordering term per non-null slot
// name. For example, owner_details, personSlots and "city" give 21 fields starting with
// owner_details.firstname AS d_firstname, a WHERE on owner_details.`city`, and an ordering by
// active, product name and then those 21 columns.
QString ProductsStatement(const char *table, const QList<const char *> &slots, const QString &column)
{
    QStringList fields, order;
    for (const char *name : slots)
        if (name) {
            // The d_ prefix keeps the detail columns apart from the p_ product fields;
            // SearchProducts reads them back under the same alias.
            fields << QString("%1.%2 AS d_%2").arg(table, name);
            order << QString("%1.%2").arg(table, name);
        }
    // The field and order lists already hold the real table name, so replacing <table> last only
    // touches the template's FROM and WHERE.
    return QString(productsStatement)
        .replace("<fields>", fields.join(", "))
        .replace("<order>", order.join(", "))
        .replace("<table_column>", column)
        .replace("<table>", table);
}

// Gives one text per slot: text(name) for a named slot and an empty string for a null one, so the
// result always has as many entries as there are slots.
DetailsArray Slots(const QList<const char *> &slots, const std::function<QString(const char *)> &text)
{
    DetailsArray details;
    for (const char *name : slots)
        details << (name ? text(name) : QString());
    return details;
}

void SearchProducts(const char *table, const QList<const char *> &slots, int agentId, const QZSearchColumn &column,
                    const QString &text, const std::function<void(const QZImportRow &)> &take)
{
    // The aliases are worked out once, before the query, in slot order; an empty alias marks a
    // slot that stays empty in every row.
    QList<QByteArray> aliases;
    for (const char *name : slots)
        aliases << (name ? QByteArray("d_") + name : QByteArray());
    // Each matching row is handed to take as soon as it is read; the agent's own products and the
    // public ones arrive in one result, active ones first.
    QZSql::ForEachRow(ProductsStatement(table, slots, column.column),
                      {{"param_value", text}, {"param_agent_id", agentId}}, [&](const QZRow &row) {
                          QZImportRow found;
                          found.productName = row.Text("p_product_name");
                          found.type = row.Int("p_type");
                          // The public and active flags come back as integers, and nonzero means
                          // set.
                          found.isPublic = row.Int("p_public");
                          found.active = row.Int("p_active");
                          // One entry per slot, so found.details has 21 entries with either slot
                          // list.
                          for (const QByteArray &alias : aliases)
                              found.details << (alias.isEmpty() ? QString() : row.Text(alias.constData()));
                          take(found);
                      });
}
}

// Any source other than the two product ones, Contacts included, gets the contact columns.
const QList<QZSearchColumn> &QZImportStore::Columns(QZImportSource source)
{
    switch (source) {
    case QZImportSource::ProductDetails: return productColumns;
    case QZImportSource::OwnerDetails: return ownerColumns;
    case QZImportSource::Contacts: break;
    }
    return contactColumns;
}

void QZImportStore::Search(QZImportSource source, int agentId, const QZSearchColumn &column, const QString &text,
                           const std::function<void(const QZImportRow &)> &take)
{
    switch (source) {
    case QZImportSource::ProductDetails:
        // Product details fill only the address slots and details; the slots for names, phones and
        // papers stay empty.
        SearchProducts("product_details", productSlots, agentId, column, text, take);
        return;
    case QZImportSource::OwnerDetails:
        SearchProducts("owner_details", personSlots, agentId, column, text, take);
        return;
    case QZImportSource::Contacts: break;
    }
    // Contacts are searched by the contacts store itself; the row has no product, so productName
    // stays empty and type stays 0.
    QZContactsStore::ListAll(agentId, &column, text, [&](const QZContact &contact) {
        QZImportRow found;
        found.active = contact.active;
        found.isPublic = contact.isPublic;
        found.details = Slots(personSlots, [&](const char *name) { return contact.texts.value(name); });
        take(found);
    });
}
