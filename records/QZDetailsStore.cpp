#include "records/QZDetailsStore.h"

#include "foundation/QZSqlUnit.h"

namespace
{
struct Field
{
    const char *label;
    const char *column;
};

const QList<Field> productFields{
    {"Country", "country"},
    {"State", "state"},
    {"City", "city"},
    {"District", "district"},
    {"Street Name", "street_name"},
    {"Street Number", "street_number"},
    {"Total Surface", "total_surface"},
    {"Level Surface", "level_surface"},
    {"Surface Unit", "surface_unit"},
    {"Levels Number", "levels_number"},
    {"Sublevels Number", "sublevels_number"},
    {"Block Number", "block_number"},
    {"Apartment Number", "apartment_number"},
    {"Apartment Level", "apartment_level"},
    {"Address Details", "address_details"},
    {"Rooms Number", "rooms_number"},
    {"Bathrooms Number", "bathrooms_number"},
    {"Rent Period Start", "rent_period_start"},
    {"Rent Period End", "rent_period_end"},
    {"Rent Type", "rent_type"},
    {"Price", "price"},
    {"Currency", "currency"},
    {"Details", "details"},
};

const QList<Field> ownerFields{
    {"First Name", "firstname"},
    {"Middle Name", "middlename"},
    {"Last Name", "lastname"},
    {"CNP(Personal Numerical Code)", "cnp"},
    {"Seria", "seria"},
    {"Seria Number", "seria_number"},
    {"Social Security Number", "social_security_number"},
    {"Country", "country"},
    {"State", "state"},
    {"City", "city"},
    {"District", "district"},
    {"Street Name", "street_name"},
    {"Street Number", "street_number"},
    {"Apartment Number", "apartment_number"},
    {"Block Number", "block_number"},
    {"Address Details", "address_details"},
    {"Home Phone", "homephone"},
    {"Office Phone", "officephone"},
    {"Mobile Phone", "mobilephone"},
    {"E-Mail", "email"},
    {"Details", "details"},
};

std::optional<QZDetailsStore::Fields> Read(const QString &sql, int productId, const QList<Field> &fields)
{
    return QZSql::FirstRow<QZDetailsStore::Fields>(sql, {{"p_product_id", productId}}, [&](const QZRow &row) {
        QZDetailsStore::Fields values;
        for (const Field &field : fields)
            values.append({field.label, row.Text(field.column)});
        return values;
    });
}
}

std::optional<QZDetailsStore::Fields> QZDetailsStore::ProductDetails(int productId)
{
    return Read("SELECT id, country, state, city, district, street_name, street_number, total_surface, "
                "level_surface, surface_unit, levels_number, sublevels_number, block_number, apartment_number, "
                "apartment_level, address_details, rooms_number, bathrooms_number, rent_period_start, "
                "rent_period_end, rent_type, price, currency, details FROM product_details "
                "WHERE product_id=:p_product_id",
                productId, productFields);
}

std::optional<QZDetailsStore::Fields> QZDetailsStore::OwnerDetails(int productId)
{
    return Read("SELECT id, product_id, firstname, middlename, lastname, cnp, seria, seria_number, "
                "social_security_number, country, state, city, district, street_name, street_number, "
                "apartment_number, block_number, address_details, homephone, officephone, mobilephone, email, "
                "details FROM owner_details WHERE product_id=:p_product_id",
                productId, ownerFields);
}
