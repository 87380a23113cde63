#pragma once

#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"
#include "tests/support/TreeReading.h"

#include <QImage>
#include <QStringList>

// The catalogue the tree tests share, seeded afresh beside the seeded Administrator (id 1):
//   agents     Ana (User) under the Administrator, with Bob and Zed below her; Ghost below
//              her is inactive, with the active Kid below him; Other stands beside her
//   categories Houses with Attic, Flats and the inactive Closed (Hidden below it); Land
//   products   Ana's Cottage (Seller), Mansion (Buyer), Barn and Villa (Offer for Rent) in
//              Houses, Loose (Ask to Rent) in no category, Secret in Hidden; her Sold is in an
//              open transaction, her Gone inactive; Other's Foreign in Houses
struct CatalogueScene
{
    explicit CatalogueScene(const ProgramWorld &world)
    {
        const ScratchDatabase &database = world.database;
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            database.Exec(sql);
        const Seed seed(database);
        ana = seed.Agent("Ana", 1);
        zed = seed.Agent("Zed", ana);
        bob = seed.Agent("Bob", ana);
        ghost = seed.Agent("Ghost", ana, 1, false);
        kid = seed.Agent("Kid", ghost);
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
        mansion = seed.Product("Mansion", ana, houses, 1);
        loose = seed.Product("Loose", ana, 0, 3);
        secret = seed.Product("Secret", ana, hidden);
        sold = seed.Product("Sold", ana, houses, 0, true, true);
        gone = seed.Product("Gone", ana, houses, 0, false);
        foreign = seed.Product("Foreign", other, houses);
    }

    // The first node of the main tree with that caption.
    static QTreeWidgetItem *Node(const QString &text) { return TreeReading::Node(MainForm->TreeView1, text); }

    static QStringList Outline(const QZTreeView *tree) { return TreeReading::Outline(tree); }

    // A node's picture, and the tree's picture of that number, to compare.
    static QImage Picture(const QTreeWidgetItem *node, QIcon::Mode mode = QIcon::Normal)
    {
        return TreeReading::Picture(node, mode);
    }

    static QImage TreeImage(int index) { return TreeReading::TreeImage(index); }

    int ana, zed, bob, ghost, kid, other;
    int houses, flats, attic, closed, hidden, land;
    int villa, cottage, barn, mansion, loose, secret, sold, gone, foreign;
};
