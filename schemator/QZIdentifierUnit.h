#pragma once

#include <QString>

// Back-quotes a database, table, column or index name for a statement. Only letters, digits,
// "_" and "$" pass: a name is never pasted into SQL unchecked. Raises Exception otherwise.
QString QZQuoted(const QString &name);
