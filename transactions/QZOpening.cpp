/*
 * Opens the transaction of a pair while holding the locks of every table of a pair. Run reads both
 * products again and checks them, then Write removes rows left by a stopped opening, inserts the
 * transactions row and claims the main product, then the second. When a write fails in a way that
 * cannot still be running, Undo retakes the locks and puts this opening's claims back only while
 * its own row is still an opened row of the pair. Write sets transactionId so that Undo can tell
 * its own row from another client's.
 */
#include "transactions/QZOpening.h"

#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZGuard.h"
#include "platform/errors/Exception.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZTransactionsStore.h"

#include <algorithm>

namespace
{
// The name under which QZGuard reports a failed undo.
const QString scope = "QZOpening::Run";
}

QZOpening::QZOpening(int mainProduct, int secondProduct, int type, const QZOpeningAgent &opener)
    : mainId(mainProduct), secondId(secondProduct), mainType(type), agent(opener)
{
}

int QZOpening::Run()
{
    // Held for the whole run, the undo included.
    const QZTableLocks locks(QZArchiveStore::tables);
    QList<Claim> claims;
    // Main first, then second. The main product's code is its type + 1. The second's code comes
    // from SecondRole: mainType 0 gives 2, any other type gives 4. Each claim names the other
    // product as its partner.
    for (const auto &[id, code, partnerId] : {std::tuple{mainId, mainType + 1, secondId},
                                              std::tuple{secondId, SecondRole(mainType) + 1, mainId}}) {
        const std::optional<QZOpeningProduct> product = QZTransProductsStore::ForOpening(id);
        // A missing product, or one the agent may not take, returns its id before anything is
        // written. If the main product fails, the second is never read.
        if (!product || !product->MayBeTakenBy(agent.id))
            return id;
        // The types decide the roles and the transaction's type.
        if (id == mainId ? product->type != mainType : product->type != 1 && product->type != 3)
            throw EQZRefused("The type of product \"" + product->name
                             + "\" has been changed by another user meanwhile.\n\nPlease choose the pair again.");
        claims.append({id, code, partnerId, *product});
    }
    // A missing price counts as 0, so a main product without a price is refused too.
    // claims.first() is the main product.
    if (QZTransProductsStore::Price(mainId, QZDetailsSource::Live).value_or(0) <= 0)
        throw EQZRefused("The main product \"" + claims.first().kept.name
                         + "\" has no price any more: it may have been changed by another user.\n\nPlease set a "
                           "price for the main product before opening a transaction.");
    try {
        Write(claims);
    } catch (const std::exception &error) {
        // Undo is skipped when the failed statement may still run. RunVoid keeps an undo failure
        // from hiding the original error, which is rethrown.
        if (!QZChange::MayStillRun(error))
            QZGuard::RunVoid(scope, [&] { Undo(locks, claims); });
        throw;
    }
    return 0;
}

void QZOpening::Write(const QList<Claim> &claims)
{
    // Runs before the insert, so the new row is the only opened row of the pair.
    RemoveLeftRows();
    const QZOpeningProduct &main = claims.first().kept;
    const QZOpeningProduct &second = claims.last().kept;
    // Stored before any claim, so that Undo can recognize the row even when a claim fails.
    transactionId = QZTransactionsStore::Insert({mainId, main.categoryId, secondId, second.categoryId, agent.id,
                                                 main.name, second.name, agent.username, mainType});
    for (const Claim &claim : claims)
        if (!QZTransProductsStore::Claim(claim.id, claim.code, claim.partnerId, agent.id, agent.path))
            throw Exception(QString("Product %1 could not be claimed for the transaction.").arg(claim.id));
}

void QZOpening::Undo(const QZTableLocks &locks, const QList<Claim> &claims) const
{
    // A lost connection took the locks with it; meanwhile another client may have opened the pair
    // (only when nothing of it was claimed here, since it found both products free). This
    // opening's claims are still in place only while its row is: that client removed the row.
    locks.Retake();
    // Put back only while this opening's row is still opened. Once the products are freed,
    // RemoveLeftRows deletes that row too. If another client has claimed the pair meanwhile,
    // nothing is removed.
    const QList<int> opened = QZTransactionsStore::OpenedRowsOfPair(mainId, secondId);
    if (transactionId != 0 && opened.contains(transactionId))
        for (const Claim &claim : claims)
            QZTransProductsStore::PutBack(claim.id, claim.partnerId, claim.kept);
    RemoveLeftRows();
}

void QZOpening::RemoveLeftRows() const
{
    // The pair counts as claimed when either product is in it. One claimed product is enough to
    // keep the rows.
    const QList<QZProductCodes> codes = QZArchiveStore::Codes(mainId, secondId);
    const bool claimed = std::any_of(codes.begin(), codes.end(),
                                     [this](const QZProductCodes &product) { return product.InPair(mainId, secondId); });
    if (claimed)
        return;
    for (const int id : QZTransactionsStore::OpenedRowsOfPair(mainId, secondId))
        QZTransactionsStore::DeleteOpened(id);
}
