#pragma once

#include <QString>

namespace QZProductType
{
// The word of a product's type: 0 "Seller", 1 "Buyer", 2 "Offer for Rent", 3 "Ask to Rent";
// empty for any other value.
QString Word(int type);
}
