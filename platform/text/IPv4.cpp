/*
 * Rejects by hand what toInt would accept, so "+1", " 1" and "0255" all give -1.
 */
#include "platform/text/IPv4.h"

int IPv4Part(const QString &part)
{
    if (part.isEmpty() || part.size() > 3)
        return -1;
    for (const QChar c : part)
        if (c < u'0' || c > u'9')
            return -1;
    const int value = part.toInt();
    return value <= 255 ? value : -1;
}
