#include "schemator/QZIdentifierUnit.h"

QString QZQuoted(const QString &name)
{
    return "`" + QString(name).replace("`", "``") + "`";
}
