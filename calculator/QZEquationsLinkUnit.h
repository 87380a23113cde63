#pragma once

#include "platform/replaceable/Replaceable.h"

#include <optional>

// What the equation dialogs use of the Transactions tab: its equation list and the price of
// the product selected in its tree. The transactions subsystem builds on the calculator, so
// it installs itself here with Replace; until then the list stays as it is and no product
// has a price.
class QZEquationsLink : public Replaceable<QZEquationsLink>
{
public:
    virtual ~QZEquationsLink() = default;

    virtual void FillListView7() {}
    // None when the price could not be read, which was told.
    virtual std::optional<bool> IsProdPriceSet(int /*productId*/) { return false; }
    virtual std::optional<double> GetCurrentProductPrice() { return 0.0; }

    static QZEquationsLink &Default();
};
