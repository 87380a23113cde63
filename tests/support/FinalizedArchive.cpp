/*
 * Writes and counts the archived rows beside a finalized transaction; pass the same three ids to
 * both functions so the count covers the rows Write adds plus the transaction's own row.
 */
#include "tests/support/FinalizedArchive.h"

#include "tests/support/ScratchDatabase.h"

#include <QString>
#include <QVariant>

namespace FinalizedArchive
{
// Writes eight rows: one contract and one tax for the transaction, then three rows for each of the
// two products; the transactions row itself is left to the caller.
void Write(const ScratchDatabase &database, int transactionId, int mainId, int secondId)
{
    database.Exec(QString("INSERT INTO trans_contracts (transaction_id, name) VALUES (%1, 'Deed')").arg(transactionId));
    database.Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 5, 'Stamp Duty')")
                      .arg(transactionId));
    for (int id : {mainId, secondId}) {
        database.Exec(QString("INSERT INTO trans_owner_details (product_id, firstname) VALUES (%1, 'Owner')").arg(id));
        database.Exec(QString("INSERT INTO trans_product_details (product_id, price) VALUES (%1, 10)").arg(id));
        database.Exec(QString("INSERT INTO trans_product_images (product_id, image_name) VALUES (%1, 'front.jpg')").arg(id));
    }
}

// Sums COUNT(*) over six tables: on a database with no other rows for these ids, Count after Write
// is 9 with the transaction row present, 8 without it, and 0 once all are gone.
int Count(const ScratchDatabase &database, int transactionId, int mainId, int secondId)
{
    const auto count = [&database](const QString &table, const QString &where) {
        return database.Scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    };
    const QString products = QString("product_id IN (%1, %2)").arg(mainId).arg(secondId);
    const QString transaction = QString("transaction_id=%1").arg(transactionId);
    return count("trans_contracts", transaction) + count("trans_tax", transaction)
           + count("trans_owner_details", products) + count("trans_product_details", products)
           + count("trans_product_images", products) + count("transactions", QString("id=%1").arg(transactionId));
}
}
