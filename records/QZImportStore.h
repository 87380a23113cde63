#pragma once

#include "records/QZPersonFieldsUnit.h"
#include "records/QZSearchStore.h"

#include <QList>
#include <QString>

#include <functional>

// The three sources of the details picker, in the order of its source list.
enum class QZImportSource { ProductDetails, OwnerDetails, Contacts };

// One row found by the picker: its details array (21 slots, those the source lacks empty) and,
// for the product sources, the product it belongs to.
struct QZImportRow
{
    QString productName;
    int type = 0;
    int isPublic = 0;
    int active = 0;
    DetailsArray details;
};

// The picker's searches: the details rows of the agent's own and of every public product, or
// the agent's own contacts, active ones first. The column of a search comes only from the
// source's fixed list; every value is bound. Failures raise.
class QZImportStore
{
public:
    // The 21 columns that a source may be searched by, in the order of its column list.
    static const QList<QZSearchColumn> &Columns(QZImportSource source);

    // The rows whose column holds text (LIKE: "%" and "_" are wildcards). A product source
    // always filters, so a NULL column is never listed; a contact matches any column while the
    // text is empty.
    static void Search(QZImportSource source, int agentId, const QZSearchColumn &column, const QString &text,
                       const std::function<void(const QZImportRow &)> &take);
};
