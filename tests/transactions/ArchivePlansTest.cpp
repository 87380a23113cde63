// The plans of the statements the program runs on the archive of finalized transactions, beside
// other pairs' copies named as the pair's, on the key layouts of a new database and of an upgraded
// one: none reads a row of an archive table but through a key that pins the pair (its ids, its
// product or its transaction), none reads more of such a table than its key entries, and none
// reads a table whole again for each row of another (a join buffer, or a whole key or table read
// for each row of the tables before it).
#include "catalogue/QZProductImagesUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/ado/SqlStatement.h"
#include "records/QZProductDetailsStore.h"
#include "records/QZReportsDomusterraUnit.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/ReportPrinting.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZContractsStore.h"
#include "transactions/QZFinalization.h"
#include "transactions/QZReportsTransactionsUnit.h"
#include "transactions/QZTaxesStore.h"
#include "transactions/QZTransProductsStore.h"
#include "transactions/QZTransactionsStore.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace
{
const QStringList archiveTables{"trans_product_images", "trans_product_details", "trans_owner_details", "trans_tax",
                                "trans_contracts"};
// The columns by which a key may lead to rows: the row's own id, its product's or its transaction's.
const QStringList pinning{"id", "product_id", "transaction_id"};
const int otherPairs = 3000;

// The EXPLAIN rows of every statement sent on an archive table, taken before the statement ran.
class PlanLog
{
public:
    PlanLog()
    {
        WatchStatements([this](QSqlDatabase &database, const QString &text, const QVariantList &values) {
            const QString word = text.section(' ', 0, 0).toUpper();
            if (!QStringList{"SELECT", "UPDATE", "DELETE", "INSERT"}.contains(word)
                || std::none_of(archiveTables.begin(), archiveTables.end(),
                                [&text](const QString &table) { return text.contains(table); }))
                return;
            QSqlQuery explain(database);
            explain.prepare("EXPLAIN " + text);
            for (const QVariant &value : values)
                explain.addBindValue(value);
            if (!explain.exec())
                failures << text + ": " + explain.lastError().text();
            QStringList rows;
            while (explain.next())
                rows << QStringList{explain.value("id").toString(),    explain.value("select_type").toString(),
                                    explain.value("table").toString(), explain.value("type").toString(),
                                    explain.value("key").toString(),   explain.value("rows").toString(),
                                    explain.value("Extra").toString()}
                            .join('|');
            plans << qMakePair(text, rows);
        });
    }
    ~PlanLog() { WatchStatements({}); }
    PlanLog(const PlanLog &) = delete;
    PlanLog &operator=(const PlanLog &) = delete;

    QList<QPair<QString, QStringList>> plans;
    QStringList failures;
};
}

class ArchivePlansTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // Other pairs' copies, taxes and contracts, named as the pair's.
    void OtherPairs() const
    {
        Exec(QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT 5000000 + seq, 'front.jpg', "
                     "REPEAT('x', 100) FROM seq_1_to_%1")
                 .arg(otherPairs));
        Exec(QString("INSERT INTO trans_product_details (product_id, price) SELECT 5000000 + seq, 10 FROM seq_1_to_%1")
                 .arg(otherPairs));
        Exec(QString("INSERT INTO trans_owner_details (product_id, firstname) SELECT 5000000 + seq, 'Owner' FROM "
                     "seq_1_to_%1")
                 .arg(otherPairs));
        Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) SELECT 5000000 + seq, 0, 5, 'Stamp Duty' "
                     "FROM seq_1_to_%1")
                 .arg(otherPairs));
        Exec(QString("INSERT INTO trans_contracts (transaction_id, name) SELECT 5000000 + seq, 'Deed' FROM seq_1_to_%1")
                 .arg(otherPairs));
    }

    // The first column of each key of the archive tables, by table and key.
    QHash<QString, QString> KeyLeads() const
    {
        QHash<QString, QString> leads;
        QSqlQuery query(world->database.Connection());
        query.exec("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE "
                   "TABLE_SCHEMA=DATABASE() AND SEQ_IN_INDEX=1");
        while (query.next())
            leads.insert(query.value(0).toString() + "." + query.value(1).toString(), query.value(2).toString());
        return leads;
    }

    // What is wrong with each row of a plan: a scan of the rows of an archive table, rows of one read
    // through a key that does not pin the pair, or any table read whole again for each row of
    // another (through a join buffer, or by a whole key or table read for each row of the tables
    // before it in its select, or of the statement around a dependent subquery).
    static QStringList Faults(const QStringList &plan, const QHash<QString, QString> &leads)
    {
        QStringList faults;
        QSet<QString> selects;
        for (const QString &row : plan) {
            const QStringList cells = row.split('|');
            const QString &select = cells.at(0), &selectType = cells.at(1), &table = cells.at(2), &type = cells.at(3),
                          &key = cells.at(4), &extra = cells.at(6);
            const bool first = !selects.contains(select);
            selects.insert(select);
            const auto fault = [&](const QString &what) { faults << what + "\n    " + row; };
            if (selectType == "INSERT" || type.isEmpty())
                continue;
            const bool whole = type == "ALL" || type == "index";
            if (extra.contains("Using join buffer") || extra.contains("BNL join"))
                fault("a join buffer: " + table + " read whole again for each run of rows before it");
            else if (whole && !first)
                fault(table + " read whole again for each row of the tables before it");
            else if (whole && (selectType.startsWith("DEPENDENT") || selectType.startsWith("UNCACHEABLE")))
                fault(table + " read whole again for each row of the statement around it");
            if (!archiveTables.contains(table))
                continue;
            const bool keyOnly = extra.contains("Using index") && !extra.contains("Using index condition");
            if (type == "ALL")
                fault("a scan of every row");
            else if (keyOnly)
                continue;
            else if (type == "index")
                fault("every row read in the order of a key");
            else if (!pinning.contains(leads.value(table + "." + key)))
                fault("rows read through the key " + key + ", which does not pin the pair");
        }
        return faults;
    }

    // Every statement of the log with its plan, and what is wrong with the plans, each with the
    // start of its statement (whole in the log).
    static QStringList Faults(const PlanLog &log, const QHash<QString, QString> &leads)
    {
        QStringList faults;
        for (const auto &[statement, rows] : log.plans) {
            qInfo().noquote() << statement;
            for (const QString &row : rows)
                qInfo().noquote() << "    " << row;
            for (const QString &fault : Faults(rows, leads))
                faults << fault + "\n  in " + statement.left(80) + "...";
        }
        return faults;
    }

private Q_SLOTS:
    // A database of its own for each case, made by the setup tool with a new database's keys.
    void init()
    {
        world = std::make_unique<ProgramWorld>();
        for (const char *reports : {"ReportsDomusterra.rav", "ReportsTransactions.rav"})
            world->environment.CopyShippedFile(reports);
    }
    void cleanup()
    {
        mainConfig->ClearLoginState();
        world.reset();
    }

    void everyArchiveStatementReadsByThePair_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("keys of a new database") << false;
        QTest::newRow("keys of an upgraded database") << true;
    }

    void everyArchiveStatementReadsByThePair()
    {
        QFETCH(bool, upgraded);
        const TransactionsScene scene(*world);
        if (upgraded)
            world->database.Upgrade();
        OtherPairs();
        const int mainId = TransactionsScene::finalizedMain, secondId = TransactionsScene::finalizedSecond;
        const int transaction = scene.Finalized();
        FinalizedArchive::Write(world->database, transaction, mainId, secondId);
        // The opened pair's live rows, for Finalize.
        for (const int product : {scene.shop, scene.client}) {
            Exec(QString("INSERT INTO product_details (product_id, price) VALUES (%1, 20)").arg(product));
            Exec(QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Owner')").arg(product));
            Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, 'front.jpg', 'GIF89a')")
                     .arg(product));
        }
        Exec("ANALYZE TABLE " + archiveTables.join(", "));
        world->LogInAs(scene.ana);
        const QHash<QString, QString> leads = KeyLeads();

        const ScriptedPrompt prompt;
        PlanLog log;
        QCOMPARE(QZFinalization(scene.pairId, scene.shop, scene.client).Run(), QZPairState::Opened);
        const QZProductImages pictures(QZProductImages::Archived);
        QCOMPARE(pictures.Names(mainId), QStringList{"front.jpg"});
        QVERIFY(pictures.Exists(mainId, "front.jpg"));
        QVERIFY(pictures.Read(mainId, "front.jpg").has_value());
        QVERIFY(pictures.Insert(mainId, "back.jpg", "GIF89a"));
        QVERIFY(pictures.Replace(mainId, "back.jpg", "GIF89b"));
        QVERIFY(pictures.Delete(mainId, "back.jpg"));
        for (const auto family : {QZProductDetailsStore::Family::Product, QZProductDetailsStore::Family::Owner}) {
            const auto details = QZProductDetailsStore::ForMode(family, 1);
            std::optional<QVariantHash> row = details->Row(mainId);
            QVERIFY(row.has_value());
            QVERIFY(details->Exists(secondId));
            for (QVariant &value : *row)
                value = value.isValid() ? value : QVariant("");
            details->Save(mainId, *row);
        }
        QVERIFY(QZTransProductsStore::Details(mainId, QZDetailsSource::Archive).has_value());
        QVERIFY(QZTransProductsStore::Owner(secondId, QZDetailsSource::Archive).has_value());
        QVERIFY(QZTransProductsStore::Price(mainId, QZDetailsSource::Archive).has_value());
        QVERIFY(QZTransProductsStore::Currency(mainId, QZDetailsSource::Archive).has_value());
        const QList<QZTax> taxes = QZTaxesStore::OfTransaction(transaction);
        QCOMPARE(taxes.size(), 1);
        QCOMPARE(QZTransactionsStore::TaxCount("Stamp Duty", transaction), 1);
        QZTaxesStore::Assign(transaction, taxes.first());
        QZTaxesStore::Unassign(QZTaxesStore::OfTransaction(transaction).last().id, transaction);
        const QList<QZContract> contracts = QZContractsStore::OfTransaction(transaction);
        QCOMPARE(contracts.size(), 1);
        QVERIFY(QZContractsStore::IsAssigned(transaction, "Deed"));
        QVERIFY(QZContractsStore::Document(contracts.first().id, QZContractTable::Transactions).has_value());
        ReportPrinting printing(world->environment);
        for (const std::function<void()> &report :
             {std::function<void()>([=] { QZReportsDomusterra::ProdReport(mainId, true, 1); }),
              std::function<void()>([] { QZReportsTransactions::FinalizedTransactions(true, true, true); }),
              std::function<void()>([] { QZReportsTransactions::FinalizedTransactions(true, true, false); })})
            QVERIFY2(!printing.Printed(report).isEmpty(), qPrintable(prompt.Told().join('\n')));
        QZTransactionsStore::Delete(transaction, mainId, secondId);
        QCOMPARE(FinalizedArchive::Count(world->database, transaction, mainId, secondId), 0);

        QVERIFY2(prompt.Told().isEmpty(), qPrintable(prompt.Told().join('\n')));
        QVERIFY2(log.failures.isEmpty(), qPrintable(log.failures.join('\n')));
        const QStringList faults = Faults(log, leads);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void aFinalizedDeleteReadsThePairsIdsOnce_data() { everyArchiveStatementReadsByThePair_data(); }

    // The Delete of a finalized transaction reads the ids of the pair's copies in each table once,
    // however many there are, and deletes them one a statement: a read through a key that does
    // not begin with product_id looks through the whole key.
    void aFinalizedDeleteReadsThePairsIdsOnce()
    {
        QFETCH(bool, upgraded);
        const TransactionsScene scene(*world);
        if (upgraded)
            world->database.Upgrade();
        const int mainId = TransactionsScene::finalizedMain, secondId = TransactionsScene::finalizedSecond;
        const int transaction = scene.Finalized();
        FinalizedArchive::Write(world->database, transaction, mainId, secondId);
        for (const int product : {mainId, secondId})
            Exec(QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT %1, CONCAT('p', seq, "
                         "'.jpg'), 'GIF89a' FROM seq_1_to_100")
                     .arg(product));
        OtherPairs();
        Exec("ANALYZE TABLE " + archiveTables.join(", "));
        const QHash<QString, QString> leads = KeyLeads();

        PlanLog log;
        QZTransactionsStore::Delete(transaction, mainId, secondId);
        QCOMPARE(FinalizedArchive::Count(world->database, transaction, mainId, secondId), 0);

        QMap<QString, int> reads, deletes;
        for (const auto &[statement, rows] : log.plans) {
            const QString table = statement.section(" FROM ", 1).section(' ', 0, 0);
            if (statement.startsWith("SELECT id FROM "))
                ++reads[table];
            else if (statement.startsWith("DELETE FROM "))
                ++deletes[table];
        }
        QCOMPARE(reads, (QMap<QString, int>{{"trans_contracts", 1}, {"trans_owner_details", 1},
                                            {"trans_product_details", 1}, {"trans_product_images", 1}}));
        QCOMPARE(deletes, (QMap<QString, int>{{"trans_contracts", 1}, {"trans_owner_details", 2},
                                              {"trans_product_details", 2}, {"trans_product_images", 202},
                                              {"trans_tax", 1}}));
        const QStringList faults = Faults(log, leads);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(ArchivePlansTest)
#include "ArchivePlansTest.moc"
