#pragma once

#include "catalogue/QZProductsStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A main product of an opened transaction with its partner, whose row may be gone.
struct QZOpenedPair
{
    int categoryId = 0;
    QZProductRow main;
    std::optional<QZProductRow> second;   // its categoryId is the main product's
};

// A product's name and type.
struct QZProductHeader
{
    QString name;
    int type = 0;
};

// A product's details row: its texts in the order of the columns, and its price.
struct QZProductValues
{
    QStringList texts;
    double price = 0;   // NULL reads as 0
};

// What opening a transaction reads of a product, and what it keeps to give back.
struct QZOpeningProduct
{
    int categoryId = 0;
    QString name;
    int isPublic = 0;
    int agentId = 0;
    QString pathAgent;
    int executed = 0;   // transaction_executed: 0 while the product is free
    int active = 0;
    int type = 0;

    // Free, active, and the agent's own or public.
    bool MayBeTakenBy(int agent) const
    {
        return executed == 0 && active == 1 && (agentId == agent || isPublic != 0);
    }
};

// Where a product's details are read: the live table or a finalized transaction's copy.
enum class QZDetailsSource { Live, Archive };

// The statements of the transactions tab on products and their details. Failures raise.
class QZTransProductsStore
{
public:
    // The agent's opened transactions by the main product's type and name.
    static QList<QZOpenedPair> OpenedPairs(int agentId);
    // The active free products that the agent sees (his own and the public ones) by type and name.
    static QList<QZProductRow> FreeProducts(int agentId);

    static std::optional<QZProductHeader> Header(int productId);
    static std::optional<int> TransactionExecuted(int productId);
    static std::optional<int> Public(int productId);
    static std::optional<int> AgentId(int productId);

    // The columns of a details row as the product block shows them. Made at the first call, so
    // that the objects made when the program loads (the contract tags) may read them.
    static const QList<const char *> &DetailsColumns();
    static const QList<const char *> &OwnerColumns();
    static std::optional<QZProductValues> Details(int productId, QZDetailsSource source = QZDetailsSource::Live);
    static std::optional<QStringList> Owner(int productId, QZDetailsSource source = QZDetailsSource::Live);

    // The price as the float getter reads it: NULL is 0.
    static std::optional<double> Price(int productId, QZDetailsSource source);
    static std::optional<QString> Currency(int productId, QZDetailsSource source);

    // Sets the type of a product that is free, active and that the agent sees, all looked at by
    // the statement itself; false when no row is so.
    static bool SetTypeIfFree(int productId, int type, int agentId);

    static std::optional<QZOpeningProduct> ForOpening(int productId);
    // Gives a product its transaction code beside partnerId and makes it private and the agent's
    // own, while it is free and the agent sees it; false when no row is so any more.
    static bool Claim(int productId, int code, int partnerId, int agentId, const QString &agentPath);
    // Frees a product claimed beside partnerId and gives it back what it had.
    static void PutBack(int productId, int partnerId, const QZOpeningProduct &kept);
    // Frees a product while it is still paired with partnerId.
    static void Release(int productId, int partnerId);
    // The product a product in a transaction is paired with; none without the row.
    static std::optional<int> Partner(int productId);
};
