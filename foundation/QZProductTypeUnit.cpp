/*
 * Maps a product type number to its word through a fixed list, after a bounds check.
 */
#include "foundation/QZProductTypeUnit.h"

#include <QStringList>

QString QZProductType::Word(int type)
{
    static const QStringList words{"Seller", "Buyer", "Offer for Rent", "Ask to Rent"};
    return type >= 0 && type < words.size() ? words.at(type) : QString();
}
