#include "schemator/QZIdentifierUnit.h"

#include "platform/errors/Exception.h"

#include <QRegularExpression>

QString QZQuoted(const QString &name)
{
    static const QRegularExpression plain("^[A-Za-z0-9_$]{1,64}$");
    if (!plain.match(name).hasMatch())
        throw Exception("Invalid name for the database: \"" + name + "\"");
    return "`" + name + "`";
}
