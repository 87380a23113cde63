#pragma once

#include "records/QZDetailsEditorUnit.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"

#include <QPushButton>

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// The products whose details the editors tests edit, seeded afresh beside the Administrator:
//   agents    Ana (User, the one logged in) and Other, both below the Administrator
//   products  Ana's Home in Houses; Other's Private (not public) and Shared (public)
// No product has details, owner or pictures; the archived tables are empty.
struct EditorsScene
{
    explicit EditorsScene(const ProgramWorld &world) : database(world.database)
    {
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "DELETE FROM product_details", "DELETE FROM owner_details",
                                "DELETE FROM trans_product_details", "DELETE FROM trans_owner_details",
                                "DELETE FROM product_images WHERE product_id<>0", "DELETE FROM trans_product_images"})
            database.Exec(sql);
        const Seed seed(database);
        ana = seed.Agent("Ana", 1);
        other = seed.Agent("Other", 1);
        houses = seed.Category("Houses");
        home = seed.Product("Home", ana, houses);
        privateOne = seed.Product("Private", other, houses, 0, true, false, false);
        shared = seed.Product("Shared", other, houses);
    }

    // The values of the columns of every row of table, each row joined by "|", by id.
    QStringList Rows(const QString &table, const QString &columns) const
    {
        QSqlQuery query(database.Connection());
        query.exec("SELECT CONCAT_WS('|', " + columns + ") FROM " + table + " ORDER BY id");
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    // The editor shown for the product in mode, offered under shownName; inside runs while it is
    // shown. True when it was still open afterwards.
    static bool Open(QZDetailsEditor *editor, int productId, int mode, const std::function<void()> &inside,
                     const QString &shownName = QString())
    {
        return ModalVisit(editor, [=] { editor->QZShowModal(productId, mode, shownName); }, inside);
    }

    // Types the input and presses "Save"; true when the editor closed.
    static bool Save(QZDetailsEditor *editor, int productId, int mode, const std::function<void()> &type,
                     const QString &shownName = QString())
    {
        return !Open(
            editor, productId, mode,
            [&] {
                type();
                editor->BitBtn2->click();
            },
            shownName);
    }

    // The products of a finalized transaction of Ana's (Sold its main one, Bought its second),
    // gone from products, as a whole Finalize leaves them. Sold is the higher, so that the
    // products a scene adds after a test wrote it back take ids above both.
    static constexpr int sold = 9002, bought = 9001;
    // That transaction's row, written anew.
    void Finalized() const
    {
        database.Exec(QString("DELETE FROM transactions WHERE main_id=%1").arg(sold));
        database.Exec(QString("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, "
                              "executed, main_prod_name, second_prod_name, agent_username) VALUES (%1, %2, 0, 0, %3, "
                              "1, 'Sold', 'Bought', 'Ana')")
                          .arg(sold)
                          .arg(bought)
                          .arg(ana));
    }

    int Count(const QString &table) const
    {
        return database.Scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

    const ScratchDatabase &database;
    int ana, other;
    int houses;
    int home, privateOne, shared;
};
