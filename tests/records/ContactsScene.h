#pragma once

#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <functional>
#include <memory>

// The agents of the contacts tests, seeded afresh beside the Administrator, without contacts:
//   Ana (User, the one the tests log in) and Other, both below the Administrator.
// Contacts are added by each test.
struct ContactsScene
{
    explicit ContactsScene(const ProgramWorld &world) : database(world.database)
    {
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM contacts", "DELETE FROM categories",
                                "DELETE FROM products", "DELETE FROM product_details", "DELETE FROM owner_details"})
            database.Exec(sql);
        const Seed seed(database);
        ana = seed.Agent("Ana", 1);
        other = seed.Agent("Other", 1);
    }

    // A contact of agentId with the columns given (the others NULL); its id.
    int Contact(int agentId, const QVariantHash &columns, bool active = true, bool isPublic = false) const
    {
        QStringList names{"agent_id", "active", "public"};
        QStringList marks{"?", "?", "?"};
        for (auto column = columns.begin(); column != columns.end(); ++column) {
            names << column.key();
            marks << "?";
        }
        QSqlQuery query(database.Connection());
        query.prepare("INSERT INTO contacts(" + names.join(", ") + ") VALUES(" + marks.join(", ") + ")");
        query.addBindValue(agentId);
        query.addBindValue(active ? 1 : 0);
        query.addBindValue(isPublic ? 1 : 0);
        for (auto column = columns.begin(); column != columns.end(); ++column)
            query.addBindValue(column.value());
        if (!query.exec())
            qFatal("contact not seeded: %s", qPrintable(query.lastError().text()));
        return query.lastInsertId().toInt();
    }

    // The values of the columns of every contact, each row joined by "|" (NULL as "NULL"), by id.
    QStringList Rows(const QString &columns) const
    {
        QStringList wrapped;
        for (const QString &column : columns.split(", "))
            wrapped << "IFNULL(" + column + ", 'NULL')";
        QSqlQuery query(database.Connection());
        query.exec("SELECT CONCAT_WS('|', " + wrapped.join(", ") + ") FROM contacts ORDER BY id");
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    const ScratchDatabase &database;
    int ana, other;
};

// What every contacts test runs on: the program world for the whole case; for each test the
// scene, seeded further by the test, Ana logged in, and a scripted prompt.
struct ContactsFixture
{
    void Begin() { world = std::make_unique<ProgramWorld>(); }

    void Start(const std::function<void(const ContactsScene &)> &seed = {})
    {
        scene = std::make_unique<ContactsScene>(*world);
        if (seed)
            seed(*scene);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void Stop()
    {
        prompt.reset();
        scene.reset();
    }

    void End() { world.reset(); }

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ContactsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
};
