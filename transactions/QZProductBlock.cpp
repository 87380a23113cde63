/*
 * Adds the Name/Value rows that show one product in a list. Add reads the details and owner rows
 * first, then adds the name, each heading and the values. Values are paired with the captions by
 * position through AddValues.
 */
#include "transactions/QZProductBlock.h"

#include "foundation/QZListViewUnit.h"

namespace
{
// Captions in the order of QZTransProductsStore's columns.
const QStringList detailsCaptions = {
    "Country",        "State",           "City",         "District",         "Street Name",
    "Street Number",  "Total Surface",   "Level Surface", "Surface Unit",    "Levels Number",
    "Sublevels Number", "Block Number",  "Apartment Number", "Apartment Level", "Address Details",
    "Rooms Number",   "Bathrooms Number", "Rent Period Start", "Rent Period End", "Rent Type",
    "Price",          "Currency",        "Details"};

// Its 21 captions follow the positions of the owner texts that Owner returns.
const QStringList ownerCaptions = {
    "First Name",   "Middle Name",   "Last Name",  "CNP(Personal Numerical Code)", "Seria",
    "Seria Number", "Social Security Number", "Country", "State", "City",
    "District",     "Street Name",   "Street Number", "Apartment Number", "Block Number",
    "Address Details", "Home Phone", "Office Phone", "Mobile Phone", "E-Mail",
    "Details"};

void AddValues(QZListView *list, const QStringList &captions, const QStringList &values)
{
    // values.value gives an empty text for a missing value. Values beyond the captions are not
    // shown.
    for (qsizetype i = 0; i < captions.size(); ++i)
        list->AddRow({captions.at(i), values.value(i)});
}
}

std::optional<double> QZProductBlock::Add(QZListView *list, int productId, const std::optional<QZProductHeader> &header,
                                          QZDetailsSource source)
{
    // Both rows read before the first is shown: a read that fails adds nothing.
    const std::optional<QZProductValues> details = QZTransProductsStore::Details(productId, source);
    const std::optional<QStringList> owner = QZTransProductsStore::Owner(productId, source);
    // Without a header, the list gets no name row and no blank row after it.
    if (header) {
        list->AddRow({"Product Name", header->name});
        list->AddRow({""});
    }
    list->AddRow({"Product Details"});
    if (details)
        AddValues(list, detailsCaptions, details->texts);
    // A live read always separates the two parts. An archived read without a details row does not.
    if (details || source == QZDetailsSource::Live)
        list->AddRow({""});
    list->AddRow({"Owner Details"});
    if (owner)
        AddValues(list, ownerCaptions, *owner);
    // A price is returned only when the details row exists.
    return details ? std::optional<double>(details->price) : std::nullopt;
}
