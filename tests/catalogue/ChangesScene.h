#pragma once

#include "catalogue/QZAgentHandOver.h"
#include "catalogue/QZAgentUpdate.h"
#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/Seed.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <tuple>
#include <vector>

// The catalogue that the tests of its changes of several statements share, each change named by
// a step that runs it as the program does, without a window.
struct ChangesScene
{
    explicit ChangesScene(const ScratchDatabase &scratch) : database(scratch) {}

    void Exec(const QString &sql) const { database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return database.Scalar(sql); }
    int ProductId(const QString &name) const
    {
        return Scalar("SELECT id FROM products WHERE product_name='" + name + "'").toInt();
    }

    // A person for the agents' writes: every column, with the user name given.
    static QVariantHash Person(const QString &username)
    {
        QVariantHash person;
        for (const QString &column : QZAgentsStore::personColumns)
            person.insert(column, QString());
        person.insert("username", username);
        person.insert("borndate", QDate(1990, 1, 1));
        person.insert("sex", 1);
        return person;
    }

    // A user logged in for one change alone, as the changes of a product's agent need him.
    struct LoggedIn
    {
        explicit LoggedIn(int userId) : before(std::exchange(mainConfig->currentUserId, userId)) {}
        ~LoggedIn() { mainConfig->currentUserId = before; }
        LoggedIn(const LoggedIn &) = delete;
        LoggedIn &operator=(const LoggedIn &) = delete;
        const int before;
    };

    // Agents (rank 0 Administrator): 1 with 5 (inactive, 0), 9 (0) and 15 (0); 5 with 7 (0) and
    // 8; 7 with 12 (0) and 13; 12 with 14 (0); 15 with 51. Categories: 4 with 9 (inactive), 9 with
    // 19 and 29; 14 and 41 at the top. Two products in each of 9, 19, 29 and 4, one in 41, and
    // the retired R of 7 with three pictures, details and an owner. Contacts and transactions of
    // 5: P7 is the main product of T1 and T3 and the second of T2. Transactions of 7:
    // T4 and T5 (finalized), of P14 and P51.
    void Seed() const
    {
        // Made anew, and users compacted, so that a statement's scan meets the rows in the order
        // they are written here, as the cases below count them.
        for (const char *table : {"categories", "products", "product_images", "product_details", "owner_details",
                                  "contacts", "transactions"})
            Exec(QString("TRUNCATE TABLE %1").arg(table));
        Exec("DELETE FROM users WHERE id<>1");
        Exec("OPTIMIZE TABLE users");
        Exec("UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1");
        const ::Seed seed(database);
        for (const auto &[id, parent, rank, active] : std::vector<std::tuple<int, int, int, bool>>{
                 {5, 1, 0, false}, {7, 5, 0, true}, {8, 5, 1, true}, {12, 7, 0, true}, {13, 7, 1, true},
                 {14, 12, 0, true}, {9, 1, 0, true}, {15, 1, 0, true}, {51, 15, 1, true}})
            seed.Agent(QString("A%1").arg(id), parent, rank, active, id);
        for (const auto &[id, parent] : QList<QPair<int, int>>{{4, 0}, {9, 4}, {19, 9}, {29, 9}, {14, 0}, {41, 0}})
            seed.Category(QString("C%1").arg(id), parent, id != 9, id);
        for (const auto &[name, agent, category] : std::vector<std::tuple<QString, int, int>>{
                 {"P5a", 5, 9}, {"P5b", 5, 9}, {"P7", 7, 19}, {"P8", 8, 19}, {"P12", 12, 29}, {"P13", 13, 29},
                 {"P14", 14, 4}, {"P51", 51, 4}, {"P15", 15, 41}})
            seed.Product(name, agent, category);
        const int retired = seed.Product("R", 7, 19, 0, false);
        for (const char *image : {"a.jpg", "b.jpg", "c.jpg"})
            Exec(QString("INSERT INTO product_images (product_id, image_name) VALUES (%1, '%2')").arg(retired).arg(image));
        for (const char *table : {"product_details", "owner_details"})
            Exec(QString("INSERT INTO %1 (product_id) VALUES (%2)").arg(table).arg(retired));
        Exec("INSERT INTO contacts (agent_id, active, firstname) VALUES (5, 1, 'C1'), (5, 0, 'C2'), (5, 1, 'C3'), "
             "(15, 1, 'C4')");
        for (const auto &[name, main, second, agent, executed] :
             std::vector<std::tuple<QString, QString, QString, int, int>>{{"T1", "P7", "P12", 5, 0},
                                                                          {"T2", "P13", "P7", 5, 0},
                                                                          {"T3", "P7", "P8", 5, 0},
                                                                          {"T4", "P14", "P51", 7, 0},
                                                                          {"T5", "P14", "P51", 7, 1}})
            Exec(QString("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
                         "main_prod_name, second_prod_name, agent_username, details) VALUES (%1, %2, 0, 0, %3, %4, "
                         "'%5', '%6', 'A%3', '%7')")
                     .arg(ProductId(main))
                     .arg(ProductId(second))
                     .arg(agent)
                     .arg(executed)
                     .arg(main, second, name));
    }

    // Every row the changes may write, in lines; a row added by a change shows as "New", with
    // its id as N wherever it stands.
    QStringList State() const
    {
        const QStringList reads{
            "SELECT CONCAT_WS(':', 'user', id, parent_id, path, active, `rank`, username) FROM users",
            "SELECT CONCAT_WS(':', 'category', id, parent_id, path, active, name) FROM categories",
            "SELECT CONCAT_WS(':', 'product', product_name, agent_id, category_id, path_agent, path_category, active) "
            "FROM products",
            "SELECT CONCAT_WS(':', 'picture', IFNULL(p.product_name, 'none'), i.image_name) FROM product_images i "
            "LEFT JOIN products p ON p.id=i.product_id WHERE i.product_id<>0",
            "SELECT CONCAT_WS(':', 'details', IFNULL(p.product_name, 'none')) FROM product_details d LEFT JOIN products "
            "p ON p.id=d.product_id",
            "SELECT CONCAT_WS(':', 'owner', IFNULL(p.product_name, 'none')) FROM owner_details d LEFT JOIN products p "
            "ON p.id=d.product_id",
            "SELECT CONCAT_WS(':', 'contact', firstname, agent_id) FROM contacts",
            "SELECT CONCAT_WS(':', 'transaction', details, agent_id, agent_username, main_prod_name, second_prod_name, "
            "executed) FROM transactions"};
        QStringList lines;
        for (const QString &read : reads) {
            QSqlQuery query(database.Connection());
            if (!query.exec(read))
                qFatal("%s", qPrintable(read));
            while (query.next())
                lines << query.value(0).toString();
        }
        for (const char *table : {"users", "categories"}) {
            const QString added = Scalar(QString("SELECT GROUP_CONCAT(id) FROM %1 WHERE %2='New'")
                                             .arg(table, QString(table) == "users" ? "username" : "name"))
                                      .toString();
            if (added.isEmpty() || added.contains(','))
                continue;
            const QString kind = QString(table) == "users" ? "user:" : "category:";
            lines.replaceInStrings(kind + added + ":", kind + "N:").replaceInStrings("/" + added + "/", "/N/");
        }
        lines.sort();
        return lines;
    }

    // Runs the steps, separated by "; ": "move agent 7 9", "move category 9 14", "dissolve 9 4",
    // "delete agent 5", "delete product R", "add category 4", "add agent 7", "update agent 7",
    // "rename P7", "deactivate 7", each as the window names its rows ("A7", "C9"), the moves as
    // the assign dialogs make them. Failures raise.
    void Do(const QString &steps) const
    {
        // The changes look at what they hang rows under as one user sees it: with nobody logged
        // in, as the seeded Administrator, above every agent.
        const auto agent = [](const QString &id) { return QZPaths::Parent{id.toInt(), "A" + id}; };
        const auto category = [](const QString &id) { return QZPaths::Parent{id.toInt(), "C" + id}; };
        if (mainConfig->currentUserId == 0)
            mainConfig->currentUserId = 1;
        for (const QString &step : steps.split("; ", Qt::SkipEmptyParts)) {
            const QStringList words = step.split(' ');
            const auto number = [&words](int index) { return words.value(index).toInt(); };
            const QString change = words.mid(0, 2).join(' ');
            if (change == "move agent")
                QZPaths::MoveAgent(agent(words.value(2)), agent(words.value(3)), false);
            else if (change == "move category")
                QZPaths::MoveCategory(category(words.value(2)), category(words.value(3)), false);
            else if (words.first() == "dissolve")
                QZPaths::DissolveCategory(category(words.value(1)), category(words.value(2)));
            else if (change == "delete agent")
                QZAgentHandOver::DeleteAgent(number(2), "A" + words.value(2));
            else if (change == "delete product") {
                const LoggedIn asAgent(7);
                QZProductsStore::DeleteRetired(ProductId(words.value(2)));
            } else if (change == "add category")
                QZPaths::AddCategory(category(words.value(2)), "New", "new");
            else if (change == "add agent")
                QZPaths::AddAgent(agent(words.value(2)), 1, "secret", Person("New"));
            else if (change == "update agent")
                QZAgentUpdate::Write(number(2), "A" + words.value(2), 1, Person("Eva"));
            else if (words.first() == "rename")
                // Done again, the product is found by the name it may have taken already.
                QZProductsStore::Rename(std::max(ProductId(words.value(1)), ProductId(words.value(1) + "b")),
                                        words.value(1) + "b");
            else if (words.first() == "deactivate")
                QZAgentUpdate::DeactivateSubtree(number(1), "A" + words.value(1));
            else
                qFatal("no such step: %s", qPrintable(step));
        }
    }

    // Do: the failure's message, empty when there was none.
    QString Run(const QString &steps) const
    {
        try {
            Do(steps);
        } catch (const Exception &error) {
            return error.Message;
        }
        return {};
    }

    // What the steps leave when nothing stops them.
    QStringList Unstopped(const QString &steps) const
    {
        Seed();
        const QString failure = Run(steps);
        if (!failure.isEmpty())
            qFatal("%s failed unstopped: %s", qPrintable(steps), qPrintable(failure));
        return State();
    }

    const ScratchDatabase &database;
};
