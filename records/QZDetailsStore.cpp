/*
 * Reads a product's live details row (mode 0) and turns it into label and text pairs, one per
 * field of a fixed list: the product fields for ProductDetails and the owner fields for
 * OwnerDetails. Both go through Read, which takes the row from the store of the family given; a
 * product without a row gives no value at all, not an empty list.
 */
#include "records/QZDetailsStore.h"

#include "records/QZProductDetailsStore.h"

namespace
{
struct Field
{
    const char *label;
    const char *column;
};

// The order here is the order of the pairs returned; each label is paired with the column read for
// it.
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

std::optional<QZDetailsStore::Fields> Read(QZProductDetailsStore::Family family, int productId,
                                           const QList<Field> &fields)
{
    // Always mode 0, the live row, never a finalized transaction's copy.
    const auto row = QZProductDetailsStore::ForMode(family, 0)->Row(productId);
    if (!row)
        return std::nullopt;
    QZDetailsStore::Fields values;
    for (const Field &field : fields)
        values.append({field.label, row->value(QString::fromLatin1(field.column)).toString()});
    return values;
}
}

std::optional<QZDetailsStore::Fields> QZDetailsStore::ProductDetails(int productId)
{
    return Read(QZProductDetailsStore::Family::Product, productId, productFields);
}

std::optional<QZDetailsStore::Fields> QZDetailsStore::OwnerDetails(int productId)
{
    return Read(QZProductDetailsStore::Family::Owner, productId, ownerFields);
}
