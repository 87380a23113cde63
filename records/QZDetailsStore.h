#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A product's details row, or its owner's, as (label, value) pairs in the order of the
// columns; a NULL value reads as the empty text. None when the product has no such row.
// Failures raise.
namespace QZDetailsStore
{
using Fields = QList<QPair<QString, QString>>;

std::optional<Fields> ProductDetails(int productId);
std::optional<Fields> OwnerDetails(int productId);
}
