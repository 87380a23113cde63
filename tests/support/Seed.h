#pragma once

#include <QString>
#include <QVariant>

class ScratchDatabase;

// A finalized transaction's row as a finalization leaves it; the ids of its products and
// categories are the caller's. Dates as "yyyy-mm-dd hh:mm:ss".
struct SeedFinalized
{
    int agentId = 0;
    QString agentName;
    QString mainName;
    QString secondName;
    int type = 0;
    bool active = true;
    int mainId = 0;
    int secondId = 0;
    int mainCatId = 0;
    int secondCatId = 0;
    QString openDate = "2026-01-05 09:30:00";
    QString finalizeDate = "2026-02-10 18:45:00";
};

// Rows of the catalogue's tables written straight into a scratch database, each returning its
// new id. An agent's or a category's path is his parent's path (or "/" at the top) with his
// own id, as the program writes it; a product carries the paths of its agent and category.
// An id of 0 leaves the new row's id to the server.
class Seed
{
public:
    explicit Seed(const ScratchDatabase &database);

    int Agent(const QString &name, int parentId, int rank = 1, bool active = true, int id = 0) const;
    int Category(const QString &name, int parentId = 0, bool active = true, int id = 0) const;
    // type 0 Seller, 1 Buyer, 2 Offer for Rent, 3 Ask to Rent; inTransaction: part of an open one.
    int Product(const QString &name, int agentId, int categoryId, int type = 0, bool active = true,
                bool inTransaction = false, bool isPublic = true) const;

    // A tax of the catalogue: type 0 fixed, 1 percent; an invalid value is NULL.
    int Tax(const QString &name, int type, const QVariant &value) const;
    // A contract template; with a transaction id, that transaction's copy of a document.
    int Contract(const QString &name, const QByteArray &content, int transactionId = 0) const;

    int Finalized(const SeedFinalized &row) const;

private:
    int Run(const QString &sql, const QVariantList &values) const;
    QString PathOf(const QString &table, int id) const;

    const ScratchDatabase &database;
};
