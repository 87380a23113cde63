#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A product as the parent of the rows hung under it (its pictures, its details, its owner's
// details) and of the changes the catalogue makes to its own row. It may take them while its row
// exists and its pair's finalization has not begun: no finalized transaction names it and no
// archived copy of its rows, or of its partner's in the pair, exists. Else a row would hang under
// a product that is gone, or a Finalize run again would delete it without a copy. A change asks
// besides for what it needs of the product's state and of the user's rights, all of it read under
// the change's own locks: a refusal (EQZRefused) says what changed, and nothing is written.
namespace QZProductParent
{
// The state a change needs the product in.
enum class State { Any, Active, Inactive };
// Who may change the product: anybody who reached it, its agent alone (as stored now, the
// logged-in user), or its agent and, while it is public, every agent.
enum class Rights { Any, Agent, AgentOrPublic };

struct Needs
{
    State state = State::Any;
    Rights rights = Rights::Any;
    bool outOfPair = false;     // in no open transaction
};

// The product's row as the check read it.
struct Product
{
    QString name;
    int type = 0;
    bool inPair = false;        // in an open transaction
};

// What a change of the type of a product in an open transaction is told: its pair would lose
// its roles.
extern const QString typeInPairMessage;

// The tables a change of the product locks: those the check reads and written.
QStringList Tables(const QStringList &written);
// Under the locks of Tables: the product, able to take a change that needs needs; else raises
// EQZRefused.
Product Check(int productId, const Needs &needs);

// Runs write under the write locks of Tables(written), once Check found the product able to
// take it, with the product as read. Another client's Finalize, which locks all of these tables,
// comes wholly before or after.
void Write(int productId, const Needs &needs, const QStringList &written,
           const std::function<void(const Product &)> &write);
// The same for a change that needs only the product's row and an unbegun finalization.
void Write(int productId, const QStringList &written, const std::function<void()> &write);

// A write of one of the product's rows in table: of a live row as Write runs it, for a user with
// rights over an active product; of an archived copy (archived) under the locks of transactions,
// products and table, while a finalized transaction of the logged-in user names the product and
// is whole (neither of its products is live any more). shownName is the product's name as the
// user was shown it: the refusal of an archived copy whose transaction is gone names it so.
void WriteRow(int productId, const QString &table, bool archived, Rights rights, const QString &shownName,
              const std::function<void()> &write);

// Refuses a name that another product has taken, with QZParents::ProductNameTaken's text; under
// the lock of products.
void NameFree(const QString &name, int productId);
}
