#pragma once

#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"

#include <QString>

// What the Search tab and its details list find, seeded afresh beside the Administrator (id 1):
//   agents     Bella (User) below the Administrator, born 1 January 2007, with the inactive
//              Carl below her, whose first name is NULL; Dora (Administrator) beside her
//   categories Houses, Land and the inactive Closed
//   products   Bella's Villa (Offer for Rent) with two details rows (cities Zurich and Arles,
//              the first without district and rent type) and no owner row; her Mansion
//              (Buyer) with a details row (Berlin) and an owner (Olga); Dora's inactive, not
//              public Cottage (Seller) and Carl's Loose (Ask to Rent), without details
struct SearchScene
{
    explicit SearchScene(const ProgramWorld &world)
    {
        const ScratchDatabase &database = world.database;
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "DELETE FROM product_details", "DELETE FROM owner_details",
                                "UPDATE users SET firstname='Adam', borndate='1970-05-06 00:00:00' WHERE id=1"})
            database.Exec(sql);
        const Seed seed(database);
        bella = seed.Agent("Bella", 1);
        carl = seed.Agent("Carl", bella, 1, false);
        dora = seed.Agent("Dora", 1, 0);
        database.Exec(QString("UPDATE users SET firstname=username, lastname='Stone', email=CONCAT(username, "
                              "'@example.invalid'), borndate='2007-01-01 08:30:00' WHERE id IN (%1, %2)")
                          .arg(bella)
                          .arg(dora));
        database.Exec(QString("UPDATE users SET firstname=NULL WHERE id=%1").arg(carl));

        houses = seed.Category("Houses");
        land = seed.Category("Land");
        closed = seed.Category("Closed", 0, false);

        villa = seed.Product("Villa", bella, houses, 2);
        mansion = seed.Product("Mansion", bella, houses, 1);
        cottage = seed.Product("Cottage", dora, land, 0, false, false, false);
        loose = seed.Product("Loose", carl, 0, 3);

        database.Exec(QString("INSERT INTO product_details (product_id, country, state, city, district, street_name, "
                              "street_number, total_surface, level_surface, surface_unit, levels_number, "
                              "sublevels_number, block_number, apartment_number, apartment_level, address_details, "
                              "rooms_number, bathrooms_number, rent_period_start, rent_period_end, rent_type, price, "
                              "currency, details) VALUES (%1, 'Switzerland', 'Zurich', 'Zurich', NULL, 'Lake Road', "
                              "'12', 250.5, 120, 'Metre', 2, 1, 'B4', '7', 3, 'By the lake', 5, 2, '2024-03-01', "
                              "'2024-09-30', NULL, 4200, 'CHF', 'Quiet')")
                          .arg(villa));
        database.Exec(QString("INSERT INTO product_details (product_id, city) VALUES (%1, 'Arles')").arg(villa));
        database.Exec(QString("INSERT INTO product_details (product_id, city) VALUES (%1, 'Berlin')").arg(mansion));
        database.Exec(QString("INSERT INTO owner_details (product_id, firstname, lastname, email) VALUES (%1, 'Olga', "
                              "'Owner', 'olga@example.invalid')")
                          .arg(mansion));
    }

    int bella, carl, dora;
    int houses, land, closed;
    int villa, mansion, cottage, loose;
};
