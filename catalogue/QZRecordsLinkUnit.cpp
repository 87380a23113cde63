/*
 * Provides the shared base instance, whose calls all do nothing.
 */
#include "catalogue/QZRecordsLinkUnit.h"

QZRecordsLink &QZRecordsLink::Default()
{
    static QZRecordsLink none;
    return none;
}
