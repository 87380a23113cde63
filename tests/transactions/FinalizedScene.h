#pragma once

#include "foundation/QZMainConfigUnit.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"

#include <QStringList>
#include <QtTest>

#include <memory>

// Agents around finalized transactions, seeded afresh beside the Administrator (id 1):
//   Ana (2, User) and Other (3, User) below the Administrator, Ana's inactive Sub (4) below her,
//   and Outsider (21) at the top beside the Administrator, not below him.
// Transactions are added by each test; every one gets two product ids of its own, each
// with its archive, contract and tax.
struct FinalizedScene
{
    static constexpr int administrator = 1, ana = 2, other = 3, sub = 4, outsider = 21;

    explicit FinalizedScene(const ProgramWorld &world) : database(world.database), seed(world.database)
    {
        // No product row: a finalized pair has none left.
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM products", "DELETE FROM transactions",
                                "DELETE FROM trans_tax", "DELETE FROM trans_contracts", "DELETE FROM trans_owner_details",
                                "DELETE FROM trans_product_details", "DELETE FROM trans_product_images",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            database.Exec(sql);
        seed.Agent("Ana", administrator, 1, true, ana);
        seed.Agent("Other", administrator, 1, true, other);
        seed.Agent("Sub", ana, 1, false, sub);
        seed.Agent("Outsider", 0, 1, true, outsider);
    }

    // A finalized transaction of the agent, stored under agentName; its new id.
    int Add(int agentId, const QString &agentName, const QString &mainName, const QString &secondName, int type = 0,
            bool active = true, const QString &finalizeDate = "2026-02-10 18:45:00")
    {
        SeedFinalized row;
        row.agentId = agentId;
        row.agentName = agentName;
        row.mainName = mainName;
        row.secondName = secondName;
        row.type = type;
        row.active = active;
        row.mainId = nextProduct++;
        row.secondId = nextProduct++;
        row.mainCatId = 70;
        row.secondCatId = 71;
        row.finalizeDate = finalizeDate;
        const int id = seed.Finalized(row);
        FinalizedArchive::Write(database, id, row.mainId, row.secondId);
        products.insert(id, {row.mainId, row.secondId});
        return id;
    }

    // A transaction of the agent opened and not finalized.
    void AddOpened(int agentId, const QString &agentName, const QString &mainName, bool active = true)
    {
        const int id = Add(agentId, agentName, mainName, "Still Open", 0, active);
        database.Exec(QString("UPDATE transactions SET executed=0 WHERE id=%1").arg(id));
    }

    // The transaction's rows as they are now: its own, its archive, contract and tax (9 in all).
    int Kept(int id) const
    {
        const QPair<int, int> pair = products.value(id);
        return FinalizedArchive::Count(database, id, pair.first, pair.second);
    }

    int Active(int id) const
    {
        return database.Scalar(QString("SELECT active FROM transactions WHERE id=%1").arg(id)).toInt();
    }

    void SetActive(int id, bool active) const
    {
        database.Exec(QString("UPDATE transactions SET active=%1 WHERE id=%2").arg(active ? 1 : 0).arg(id));
    }

    const ScratchDatabase &database;
    Seed seed;
    int nextProduct = 5000;
    QMap<int, QPair<int, int>> products;
};

// One program world for a test class; a fresh scene and prompt script for every test.
struct FinalizedFixture
{
    void Begin() { world = std::make_unique<ProgramWorld>(); }

    void Start()
    {
        scene = std::make_unique<FinalizedScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void Stop()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void End() { world.reset(); }

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<FinalizedScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
};
