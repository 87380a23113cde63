/*
 * Example: the name a`b becomes `a``b`, one identifier.
 */
#include "schemator/QZIdentifierUnit.h"

namespace Schemator
{
QString QZQuoted(const QString &name)
{
    return "`" + QString(name).replace("`", "``") + "`";
}
}
