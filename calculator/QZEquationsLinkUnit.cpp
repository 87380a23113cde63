/*
 * Provides the do-nothing equations link, built on first call and kept for good.
 */
#include "calculator/QZEquationsLinkUnit.h"

QZEquationsLink &QZEquationsLink::Default()
{
    static QZEquationsLink none;
    return none;
}
