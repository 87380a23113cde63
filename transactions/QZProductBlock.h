#pragma once

#include "transactions/QZTransProductsStore.h"

#include <optional>

class QZListView;

// The Name/Value rows that show one product in a list: its name when its row exists, its
// details and its owner's, each under its heading; a missing details or owner row leaves its
// heading alone. Values are the columns' texts as read, NULL empty.
class QZProductBlock
{
public:
    // Adds the block of productId (header: its products row as read) to list; returns the
    // details' price when the details row exists. From the archive, the blank row between the
    // two parts follows a details row only. Both rows are read before any is added: a read that
    // fails raises with nothing added.
    static std::optional<double> Add(QZListView *list, int productId, const std::optional<QZProductHeader> &header,
                                     QZDetailsSource source = QZDetailsSource::Live);
};
