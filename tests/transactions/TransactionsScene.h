#pragma once

#include "foundation/MainUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"
#include "tests/support/TreeReading.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

// The catalogue the transactions tests share, seeded afresh beside the Administrator (id 1):
//   agents     Ana (User) and Other under the Administrator
//   categories Houses with Attic, Flats and the inactive Closed (Hidden below it); Land
//   free       Ana's Cottage (Seller), Mansion (Buyer), Barn and Villa (Offer for Rent) in Houses,
//              Loose (Ask to Rent) in no category, Secret in Hidden, the inactive Gone in Houses;
//              Other's public Foreign (Seller) and private Private (Buyer) in Houses
//   opened     Ana's Shop (Seller) in Houses with Other's Client (Buyer) from Land, stored as
//              transaction pairId; Ana's Lodge (Offer for Rent) in Land, whose partner row is
//              gone; Other's Depot (Seller) in Houses with his Renter (Buyer)
struct TransactionsScene
{
    explicit TransactionsScene(const ProgramWorld &world) : database(world.database)
    {
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "DELETE FROM transactions", "DELETE FROM trans_tax", "DELETE FROM trans_contracts",
                                "DELETE FROM product_details", "DELETE FROM owner_details",
                                "DELETE FROM product_images WHERE product_id<>0", "DELETE FROM trans_owner_details",
                                "DELETE FROM trans_product_details", "DELETE FROM trans_product_images",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            database.Exec(sql);
        const Seed seed(database);
        ana = seed.Agent("Ana", 1);
        other = seed.Agent("Other", 1);

        houses = seed.Category("Houses");
        flats = seed.Category("Flats", houses);
        attic = seed.Category("Attic", houses);
        closed = seed.Category("Closed", houses, false);
        hidden = seed.Category("Hidden", closed);
        land = seed.Category("Land");

        villa = seed.Product("Villa", ana, houses, 2);
        cottage = seed.Product("Cottage", ana, houses, 0);
        barn = seed.Product("Barn", ana, houses, 2);
        mansion = seed.Product("Mansion", ana, houses, 1, true, false, false);
        loose = seed.Product("Loose", ana, 0, 3);
        secret = seed.Product("Secret", ana, hidden);
        gone = seed.Product("Gone", ana, houses, 0, false);
        foreign = seed.Product("Foreign", other, houses, 0);
        privateOne = seed.Product("Private", other, houses, 1, true, false, false);

        shop = seed.Product("Shop", ana, houses, 0, true, true);
        client = seed.Product("Client", other, land, 1, true, true);
        Pair(shop, 1, client, 2);
        pairId = Transaction(shop, houses, client, land);
        lodge = seed.Product("Lodge", ana, land, 2, true, true);
        Pair(lodge, 3, 999999, 4);
        depot = seed.Product("Depot", other, houses, 0, true, true);
        renter = seed.Product("Renter", other, houses, 1, true, true);
        Pair(depot, 1, renter, 2);
    }

    // Both products take their roles in an opened transaction (the second's id may be gone).
    void Pair(int mainId, int mainRole, int secondId, int secondRole) const
    {
        const QString sql = "UPDATE products SET transaction_executed=1, transaction_type=%1, trs_associated_id=%2 "
                            "WHERE id=%3";
        database.Exec(sql.arg(mainRole).arg(secondId).arg(mainId));
        database.Exec(sql.arg(secondRole).arg(mainId).arg(secondId));
    }

    int Transaction(int mainId, int mainCat, int secondId, int secondCat, int active = 1) const
    {
        database.Exec(QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                              "main_prod_name, second_prod_name, agent_username, transaction_type, active) "
                              "VALUES (%1, %2, %3, %4, %5, 'm', 's', 'Ana', 0, %6)")
                          .arg(mainId)
                          .arg(mainCat)
                          .arg(secondId)
                          .arg(secondCat)
                          .arg(ana)
                          .arg(active));
        return database.Scalar("SELECT MAX(id) FROM transactions").toInt();
    }

    // Ana's transaction of Sold with Bought, finalized whole: the rows of its products
    // (finalizedMain and finalizedSecond) are gone. Its id.
    static constexpr int finalizedMain = 7001, finalizedSecond = 7002;
    int Finalized(const QString &details = QString()) const
    {
        const int id = Transaction(finalizedMain, houses, finalizedSecond, houses);
        database.Exec(QString("UPDATE transactions SET executed=1, main_prod_name='Sold', second_prod_name='Bought', "
                              "details='%1' WHERE id=%2")
                          .arg(details)
                          .arg(id));
        return id;
    }

    // A details row with that price ("NULL" for none).
    void Price(int productId, const QString &price) const
    {
        database.Exec(QString("INSERT INTO product_details (product_id, price, currency) VALUES (%1, %2, 'EUR')")
                          .arg(productId)
                          .arg(price));
    }

    // A tax and a contract document kept with the transaction.
    void TaxAndContract(int transactionId) const
    {
        database.Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 10, 'Fee')")
                          .arg(transactionId));
        database.Exec(QString("INSERT INTO trans_contracts (transaction_id, name, contract) VALUES (%1, 'deal.txt', 'x')")
                          .arg(transactionId));
    }

    // Every row of a read, its columns joined by "," (NULL as "NULL"), the rows by ";".
    QString Rows(const QString &sql) const
    {
        QSqlQuery query(database.Connection());
        if (!query.exec(sql))
            qFatal("read failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        QStringList rows;
        while (query.next()) {
            QStringList columns;
            for (int column = 0; column < query.record().count(); ++column)
                columns << (query.isNull(column) ? QString("NULL") : query.value(column).toString());
            rows << columns.join(",");
        }
        return rows.join(";");
    }

    // A second client's statements with "%1" standing for id: run before act when held is empty
    // (the window still shows what they change), else once act waits for its table locks while a
    // third client holds held. The test fails when one of them fails.
    void Meanwhile(int id, const QString &held, const QStringList &statements, const std::function<void()> &act) const
    {
        QStringList bound;
        for (const QString &statement : statements)
            bound << (statement.contains("%1") ? statement.arg(id) : statement);
        if (held.isEmpty()) {
            for (const QString &statement : bound)
                database.Exec(statement);
            act();
            return;
        }
        const QString failure = ClientAtLockWait::During(database.Name(), held, bound, act);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A node that no rebuild of the main tree keeps.
    static void MarkMainTree() { MainForm->TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{"stale"})); }

    static bool MainTreeRebuilt() { return !TreeReading::Node(MainForm->TreeView1, "stale"); }

    // The ids of what the "Transaction" page shows.
    static void IdsShown(int mainId, int secondId, int transactionId)
    {
        QCOMPARE(mainFormTransactions->mainId, mainId);
        QCOMPARE(mainFormTransactions->secondId, secondId);
        QCOMPARE(mainFormTransactions->transactionId, transactionId);
    }

    // The first node of the transactions tree with that caption.
    static QTreeWidgetItem *Node(const QString &text) { return TreeReading::Node(MainForm->TreeView2, text); }

    static QStringList Outline() { return TreeReading::Outline(MainForm->TreeView2); }

    static void Select(QTreeWidgetItem *node) { MainForm->TreeView2->setCurrentItem(node); }

    // A drop of the selected node at the middle of target, or below the last node.
    static void DropOn(QTreeWidgetItem *target)
    {
        QZTreeView *tree = MainForm->TreeView2;
        tree->expandAll();
        const QRect last = tree->visualItemRect(tree->Nodes().last());
        const QPoint point = target ? tree->visualItemRect(target).center() : QPoint(last.left() + 2, last.bottom() + 10);
        Q_EMIT tree->Dropped(point);
    }

    const ScratchDatabase &database;
    int ana, other;
    int houses, flats, attic, closed, hidden, land;
    int villa, cottage, barn, mansion, loose, secret, gone, foreign, privateOne;
    int shop, client, lodge, depot, renter, pairId;
};
