/*
 * Provides one base link, made on first use and shared by all callers.
 */
#include "catalogue/QZTransactionsLinkUnit.h"

QZTransactionsLink &QZTransactionsLink::Default()
{
    static QZTransactionsLink none;
    return none;
}
