#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A product as the parent of the rows hung under it (its pictures, its details, its owner's
// details) and of the changes the catalogue makes to its own row. It may take them while its row
// exists and its pair's finalization has not begun: no finalized transaction names it and no
// archived copy of its rows, or of its partner's in the pair, exists. Else a row would hang under
// a product that is gone, or a Finalize run again would delete it without a copy.
namespace QZProductParent
{
// Runs write under the write locks of the tables the check reads and of written (those that
// write names besides them), once the product was found able to take it; else raises EQZRefused,
// which says what changed, and write does not run. Another client's Finalize, which locks all of
// these tables, comes wholly before or after.
void Write(int productId, const QStringList &written, const std::function<void()> &write);

// A write of one of the product's rows in table: of a live row as Write runs it; of an archived
// copy (archived) under the lock of table alone, since its product is gone by then.
void WriteRow(int productId, const QString &table, bool archived, const std::function<void()> &write);
}
