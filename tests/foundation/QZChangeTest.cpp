#include "foundation/QZChangeUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZSqlUnit.h"
#include "platform/ado/Ado.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TcpRelay.h"

#include <QtTest>

namespace
{
// db, connected to the scratch database through the relay, for as long as it lives.
class RelayedDatabase
{
public:
    RelayedDatabase(const TcpRelay &relay, const ScratchDatabase &scratch)
    {
        const ScopedEnv port("DOMUSTERRA_DB_PORT", QByteArray::number(relay.Port()));
        db = new QZDatabase;
        connected = db->MySqlConnect("127.0.0.1") && db->SelectDatabase(scratch.Name());
    }
    ~RelayedDatabase()
    {
        delete db;
        db = nullptr;
    }
    RelayedDatabase(const RelayedDatabase &) = delete;
    RelayedDatabase &operator=(const RelayedDatabase &) = delete;

    bool connected = false;
};
}

// Changes of several statements on db's connection, as the program tells their failures.
class QZChangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The network fails under a change's write and stays down: the program cannot look at the
    // write's session, so whether the write was saved is not known. That is what the user is
    // told, also by a change that runs again after a lost answer and cannot reach the database
    // for it, never that the change could not be saved.
    void aWriteWhoseSessionCouldNotBeLookedAtMayHaveBeenSaved_data()
    {
        QTest::addColumn<bool>("runsAgain");
        QTest::newRow("a change run once") << false;
        QTest::newRow("a change that runs again after a lost answer") << true;
    }

    void aWriteWhoseSessionCouldNotBeLookedAtMayHaveBeenSaved()
    {
        QFETCH(bool, runsAgain);
        const ScratchDatabase scratch;
        scratch.Exec("CREATE TABLE t (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        TcpRelay relay;
        const RelayedDatabase relayed(relay, scratch);
        QVERIFY(relayed.connected);
        const ScriptedPrompt prompt;
        int runs = 0;
        const auto change = [&](bool) {
            ++runs;
            const QZTableLocks locks({"t"});
            if (runs == 1) {
                relay.Refuse();
                relay.CutClients();
            }
            QZSql::Execute("INSERT INTO t (id) VALUES (1)", {});
        };
        QVERIFY(!QZChange::Write("QZChangeTest", QString(), [&] {
            if (runsAgain)
                QZChange::RunToEnd(change);
            else
                change(false);
        }));

        QCOMPARE(runs, runsAgain ? 2 : 1);
        const QStringList told = prompt.Texts();
        QCOMPARE(told.size(), 1);
        const QStringList around = TADOConnection::UnseenText("|").split('|');
        QVERIFY2(told.first().startsWith("The change may not have been saved.\n\n" + around.first())
                     && told.first().endsWith(around.last() + "\n\nLook at the data before you try again."),
                 qPrintable(told.first()));
    }
};

QTEST_MAIN(QZChangeTest)
#include "QZChangeTest.moc"
