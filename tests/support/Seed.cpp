/*
 * Writes catalogue rows through prepared statements on the scratch database's connection, binding
 * values by position in the order given; any failure ends the process. Agents and categories are
 * inserted with an empty path, then given one built from their parent's path, which PathOf reads
 * back. A parent must therefore be seeded before its children.
 */
#include "tests/support/Seed.h"

#include "tests/support/ScratchDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

Seed::Seed(const ScratchDatabase &database_) : database(database_)
{
}

int Seed::Run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(database.Connection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("seeding failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    // lastInsertId carries the new auto-increment id; for the UPDATE statements no new id is
    // expected, and callers ignore the result.
    return query.lastInsertId().toInt();
}

QString Seed::PathOf(const QString &table, int id) const
{
    // Id 0 stands for the top of the tree, so a top-level row's path becomes "/" followed by its
    // own id, as in "/7/".
    if (id == 0)
        return "/";
    QSqlQuery query(database.Connection());
    query.prepare("SELECT path FROM " + table + " WHERE id=?");
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        qFatal("seeding failed: no row %d in %s", id, qPrintable(table));
    return query.value(0).toString();
}

int Seed::Agent(const QString &name, int parentId, int rank, bool active, int id) const
{
    // NULLIF(?, 0) turns an id of 0 into NULL so that the server assigns one, while a nonzero id
    // is written as given. The password column stores SHA1 of the name.
    id = Run("INSERT INTO users (id, parent_id, `rank`, active, username, password, path) "
             "VALUES (NULLIF(?, 0), ?, ?, ?, ?, SHA1(?), '')",
             {id, parentId, rank, active ? 1 : 0, name, name});
    // The path needs the new id, so it is set in a second statement: a parent with path "/3/" and
    // a new id of 12 give "/3/12/".
    Run("UPDATE users SET path=? WHERE id=?", {PathOf("users", parentId) + QString::number(id) + "/", id});
    return id;
}

int Seed::Category(const QString &name, int parentId, bool active, int id) const
{
    id = Run("INSERT INTO categories (id, parent_id, active, name, path) VALUES (NULLIF(?, 0), ?, ?, ?, '')",
             {id, parentId, active ? 1 : 0, name});
    // Categories take the same two-step path as agents, built from the parent category's path.
    Run("UPDATE categories SET path=? WHERE id=?", {PathOf("categories", parentId) + QString::number(id) + "/", id});
    return id;
}

int Seed::Product(const QString &name, int agentId, int categoryId, int type, bool active, bool inTransaction,
                  bool isPublic) const
{
    // The product's paths are copied from its agent and its category at insert time, so each must
    // already exist; an id of 0 stores "/".
    return Run("INSERT INTO products (agent_id, category_id, type, active, transaction_executed, public, "
                  "product_name, path_agent, path_category) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {agentId, categoryId, type, active ? 1 : 0, inTransaction ? 1 : 0, isPublic ? 1 : 0, name,
                   PathOf("users", agentId), PathOf("categories", categoryId)});
}

int Seed::Contract(const QString &name, const QByteArray &content, int transactionId) const
{
    // Id 0 writes a template into contracts; any other id writes that transaction's own copy into
    // trans_contracts.
    if (transactionId == 0)
        return Run("INSERT INTO contracts (name, contract) VALUES (?, ?)", {name, content});
    return Run("INSERT INTO trans_contracts (transaction_id, name, contract) VALUES (?, ?, ?)",
               {transactionId, name, content});
}

int Seed::Tax(const QString &name, int type, const QVariant &value) const
{
    return Run("INSERT INTO tax (type, value, name) VALUES (?, ?, ?)", {type, value, name});
}

int Seed::Finalized(const SeedFinalized &row) const
{
    // executed is fixed at 1 in the statement itself, so the values list has one entry fewer than
    // the column list and every seeded row is finalized.
    return Run("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, main_prod_name, "
               "second_prod_name, agent_username, transaction_type, active, executed, open_date, finalize_date) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
               {row.mainId, row.mainCatId, row.secondId, row.secondCatId, row.agentId, row.mainName, row.secondName,
                row.agentName, row.type, row.active ? 1 : 0, row.openDate, row.finalizeDate});
}
