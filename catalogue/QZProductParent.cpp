/*
 * Checks, under the table locks the caller holds, whether a product may still take a change, and
 * then runs that change. Check reads the product's row into a Parent and refuses with EQZRefused
 * at the first test it fails: the row is gone, its pair's finalization has begun, the user lacks
 * the rights, the product is in the wrong state, or it is in an open pair. Write takes the locks
 * of Tables(written) and keeps them through both Check and the caller's write, so both see the
 * same rows. WriteRow sends a live row through Write, and an archived copy through CheckArchived
 * under its own locks.
 */
#include "catalogue/QZProductParent.h"

#include "catalogue/QZArchiveCopies.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"


namespace
{
// Every table the check reads.
const QStringList checked = QStringList{"products", "transactions"} + QZArchiveCopies::tables;

// The product's row as the check reads it.
struct Parent
{
    QZProductParent::Product product;
    int partnerId;  // the other product of the pair it is in; itself when it is in none
    int agentId;
    bool isPublic;
    bool active;
};

// A finalized transaction names the product, or a Finalize has copied rows of its pair.
bool FinalizationBegun(int productId, int partnerId)
{
    // This only counts executed transactions. Those still open do not stop the change.
    if (QZSql::Count("SELECT COUNT(*) AS num FROM transactions WHERE executed=1 AND (main_id=:p_main_id OR "
                     "second_id=:p_second_id)",
                     {{"p_main_id", productId}, {"p_second_id", productId}})
        > 0)
        return true;
    // Check passes partnerId as the product's own id when it is in no pair, so the lookup then
    // concerns the product alone.
    return QZArchiveCopies::Any(productId, partnerId);
}

// A product whose row is gone is named as the transactions keep its name, when one does.
QString Named(int productId)
{
    // The main side is tried before the second, and the first copy found names the product. For
    // product 7, with no row and no transaction naming it, the result is "Product 7".
    for (const bool main : {true, false})
        if (const auto name = QZProductsStore::NameInTransactions(productId, main))
            return "Product \"" + *name + "\"";
    return QString("Product %1").arg(productId);
}

QString Quoted(const QString &name)
{
    return "Product \"" + name + "\"";
}

// This is shown both when a Finalize has begun on the pair and when CheckArchived finds a product
// of a finalized transaction still live.
QString PartlyFinalized(const QString &name)
{
    return "The transaction of product \"" + name
           + "\" has been partly finalized, so the product cannot be changed any more.\n\n"
             "Please \"Finalize\" the transaction again to complete its finalization.";
}

void CheckState(const Parent &parent, QZProductParent::State state)
{
    using QZProductParent::State;
    // State::Any passes both tests.
    if (state == State::Active && !parent.active)
        throw EQZRefused(Quoted(parent.product.name)
                         + " is not active any more: it may have been deactivated by another user.");
    if (state == State::Inactive && parent.active)
        throw EQZRefused(QZParents::ActiveAgain("Product", parent.product.name));
}

void CheckRights(const Parent &parent, QZProductParent::Rights rights)
{
    using QZProductParent::Rights;
    // A user id of 0 never counts as the agent, so a row whose agent_id is 0 does not match a
    // session without a user.
    const int userId = mainConfig->currentUserId;
    const bool agent = userId != 0 && parent.agentId == userId;
    if (rights == Rights::Agent && !agent)
        throw EQZRefused(Quoted(parent.product.name) + " is not assigned to you anymore.");
    // Public alone is enough for any user whose id is not 0. Rights::Any skips both tests.
    if (rights == Rights::AgentOrPublic && !agent && !(userId != 0 && parent.isPublic))
        throw EQZRefused(QZChecks::productRightsMessage);
}

// A finalized transaction's product: the transaction that names it, as the check reads it.
struct Finalized
{
    int agentId, mainId, secondId;
    QString name;   // its copy of the product's name
};

// Under the locks of transactions and products: the finalized transaction that names the
// product is still there, whole, and the logged-in user's. Once it is gone, only shownName
// names the product.
void CheckArchived(int productId, const QString &shownName)
{
    const auto transaction = QZSql::FirstRow<Finalized>(
        "SELECT agent_id, main_id, second_id, main_prod_name, second_prod_name FROM transactions WHERE executed=1 "
        "AND (main_id=:p_main_id OR second_id=:p_second_id)",
        {{"p_main_id", productId}, {"p_second_id", productId}}, [productId](const QZRow &row) {
            // The side is chosen by main_id. For a transaction with main_id 5 and second_id 9,
            // product 9 gets second_prod_name.
            const bool main = row.Int("main_id") == productId;
            return Finalized{row.Int("agent_id"), row.Int("main_id"), row.Int("second_id"),
                             row.Text(main ? "main_prod_name" : "second_prod_name")};
        });
    // Without the transaction, its copy of the name is gone too, so the refusal uses the name the
    // caller showed.
    if (!transaction)
        throw EQZRefused("The finalized transaction of product \"" + shownName
                         + "\" no longer exists: it may have been deleted by another user.");
    // A live row of either product means a Finalize stopped partway through.
    if (QZSql::Count("SELECT COUNT(*) AS num FROM products WHERE id=:p_main_id OR id=:p_second_id",
                     {{"p_main_id", transaction->mainId}, {"p_second_id", transaction->secondId}})
        > 0)
        throw EQZRefused(PartlyFinalized(transaction->name));
    // The rights belong to the finalized transaction's agent, not to any product row.
    if (mainConfig->currentUserId == 0 || transaction->agentId != mainConfig->currentUserId)
        throw EQZRefused(Quoted(transaction->name)
                         + " is no longer yours: its finalized transaction may have been handed over to another "
                           "agent.");
}
}

namespace QZProductParent
{
const QString typeInPairMessage =
    "You cannot change the product type because this product has already opened a transation.";

QStringList Tables(const QStringList &written)
{
    QStringList tables = checked + written;
    // Written may repeat a checked table. For example, Tables({"products"}) lists "products" once.
    tables.removeDuplicates();
    return tables;
}

Product Check(int productId, const Needs &needs)
{
    const auto parent = QZSql::FirstRow<Parent>(
        "SELECT product_name, type, agent_id, public, active, transaction_executed, trs_associated_id FROM products "
        "WHERE id=:p_id",
        {{"p_id", productId}}, [productId](const QZRow &row) {
            // trs_associated_id is read only for a paired product. Otherwise partnerId is the
            // product itself.
            const bool inPair = row.Int("transaction_executed") == 1;
            return Parent{{row.Text("product_name"), row.Int("type"), inPair},
                          inPair ? row.Int("trs_associated_id") : productId,
                          row.Int("agent_id"),
                          row.Int("public") == 1,
                          row.Int("active") > 0};
        });
    // The order of the tests sets which reason the user is told when more than one holds.
    if (!parent)
        throw EQZRefused(Named(productId)
                         + " no longer exists: it may have been finalized or deleted by another user.");
    // The name comes from the live row, which still exists here.
    if (FinalizationBegun(productId, parent->partnerId))
        throw EQZRefused(PartlyFinalized(parent->product.name));
    CheckRights(*parent, needs.rights);
    CheckState(*parent, needs.state);
    // outOfPair is the only need that looks at inPair.
    if (needs.outOfPair && parent->product.inPair)
        throw EQZRefused(Quoted(parent->product.name)
                         + " is in an open transaction now: it may have been paired by another user.\n\n"
                           "Please \"Abort\" its transaction first to change the product.");
    return parent->product;
}

void Write(int productId, const Needs &needs, const QStringList &written,
           const std::function<void(const Product &)> &write)
{
    // The locks live until Write returns, so they cover both Check and write, including when
    // either throws.
    const QZTableLocks locks(Tables(written));
    write(Check(productId, needs));
}

void Write(int productId, const QStringList &written, const std::function<void()> &write)
{
    // Needs{} means State::Any, Rights::Any and outOfPair false, so only the row's existence and
    // an unbegun finalization are checked.
    Write(productId, Needs{}, written, [&](const Product &) { write(); });
}

void WriteRow(int productId, const QString &table, bool archived, Rights rights, const QString &shownName,
              const std::function<void()> &write)
{
    if (!archived) {
        // A live row needs an active product. Only the given table is written beyond the checked
        // ones.
        Write(productId, {State::Active, rights}, {table}, [&](const Product &) { write(); });
        return;
    }
    // An archived copy skips Tables: only transactions, products and the table are locked, and
    // removeDuplicates drops the table when it is one of those two.
    QStringList tables{"transactions", "products", table};
    tables.removeDuplicates();
    const QZTableLocks locks(tables);
    CheckArchived(productId, shownName);
    write();
}

void NameFree(const QString &name, int productId)
{
    // The product's own id is excluded so that its current name does not count as taken.
    QZParents::NameFree(QZProductsStore::NameExists(name, productId), QZParents::ProductNameTaken(name));
}
}
