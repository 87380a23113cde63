/*
 * Checks the two record types that the program stores in widget item data. Every field of a new
 * QZNodeInfo and QZItemInfo is zero or empty, and both survive a round trip through QVariant in a
 * QTreeWidgetItem or a QComboBox. QZNodeInfo::IsTable matches a table name at the start of
 * tableName. Each slot builds its own widgets and records, so the tests share no state.
 */
#include "foundation/QZItemInfoUnit.h"
#include "foundation/QZNodeInfoUnit.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QtTest>

class PayloadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecordsAreEmpty()
    {
        const QZNodeInfo node;
        QCOMPARE(node.id, 0);
        QCOMPARE(node.parentId, 0);
        QCOMPARE(node.categoryId, 0);
        QCOMPARE(node.agentId, 0);
        QCOMPARE(node.rank, 0);
        QCOMPARE(node.inTransaction, 0);
        QCOMPARE(node.productType, 0);
        QCOMPARE(node.isPublic, 0);
        QCOMPARE(node.isItem, 0);
        QVERIFY(node.path.isEmpty());
        QVERIFY(node.tableName.isEmpty());

        const QZItemInfo item;
        // Each field is copied into the list, so one loop checks all fifteen integers against
        // zero.
        for (const int value : {item.valid, item.id, item.parentId, item.transactionId, item.categoryId,
                                item.agentId, item.mainId, item.secondId, item.mainCatId, item.secondCatId,
                                item.executed, item.type, item.rank, item.active, item.isPublic})
            QCOMPARE(value, 0);
        for (const QString &text : {item.tableName, item.columnName, item.agentPath, item.categoryPath})
            QVERIFY(text.isEmpty());
    }

    // The "Sub Agents" group carries the logged-in user's values; isItem tells it from the row.
    void nodeTravelsInTreeItemData()
    {
        QTreeWidget tree;
        auto *root = new QTreeWidgetItem(&tree, {"Administrator"});
        auto *group = new QTreeWidgetItem(root, {"Sub Agents"});
        QZNodeInfo agent;
        agent.id = 1;
        agent.path = "/1/";
        agent.tableName = "users";
        agent.isItem = 1;
        // The group copies the root record and differs only in isItem, so after the round trip it
        // still reports id 1 and the table users.
        QZNodeInfo subAgents = agent;
        subAgents.isItem = 0;
        root->setData(0, Qt::UserRole, QVariant::fromValue(agent));
        group->setData(0, Qt::UserRole, QVariant::fromValue(subAgents));

        const auto readRoot = root->data(0, Qt::UserRole).value<QZNodeInfo>();
        const auto readGroup = group->data(0, Qt::UserRole).value<QZNodeInfo>();
        QCOMPARE(readRoot.id, 1);
        QCOMPARE(readRoot.path, QString("/1/"));
        QCOMPARE(readRoot.isItem, 1);
        QCOMPARE(readGroup.id, 1);
        QCOMPARE(readGroup.isItem, 0);
        QVERIFY(readGroup.IsTable("users"));
    }

    void itemTravelsInComboData()
    {
        QComboBox combo;
        QZItemInfo column;
        column.valid = 1;
        column.tableName = "contacts";
        column.columnName = "last_name";
        combo.addItem("Last name", QVariant::fromValue(column));
        const auto read = combo.itemData(0).value<QZItemInfo>();
        QCOMPARE(read.valid, 1);
        QCOMPARE(read.tableName, QString("contacts"));
        QCOMPARE(read.columnName, QString("last_name"));
        // The combo holds a QZItemInfo, so asking for a QZNodeInfo gives a default record with an
        // empty tableName, which IsTable does not match.
        QVERIFY(!combo.itemData(0).value<QZNodeInfo>().IsTable("contacts"));
    }

    void nodeKindFromTableName_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("expected");
        QTest::newRow("users") << "users" << "users" << true;
        QTest::newRow("categories") << "categories" << "categories" << true;
        QTest::newRow("products") << "products" << "products" << true;
        // Together these two rows pin the rule: users_old begins with users and matches, while
        // old_users only contains it and does not.
        QTest::newRow("begins with the name") << "users_old" << "users" << true;
        QTest::newRow("name further on") << "old_users" << "users" << false;
        QTest::newRow("other table") << "categories" << "users" << false;
        QTest::newRow("empty") << "" << "users" << false;
    }
    void nodeKindFromTableName()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, table);
        QFETCH(bool, expected);
        QZNodeInfo node;
        node.tableName = tableName;
        QCOMPARE(node.IsTable(table), expected);
    }
};

// Supplies main and the application object that the tree and combo widgets need. The moc include
// is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PayloadTest)
#include "PayloadTest.moc"
