#pragma once

#include <QString>

namespace Schemator
{
// Back-quotes a database, table, column or index name for a statement, doubling any
// back-quote inside it, so that no name can end the quoted identifier early.
QString QZQuoted(const QString &name);
}
