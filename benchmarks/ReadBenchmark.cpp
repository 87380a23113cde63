// Reads 100,000 rows of mixed columns through db's query and typed getters, and the same rows
// through a plain forward-only QSqlQuery; prints rows per second of both and their ratio against
// the goal. A busy machine slows either side: the ratio is reported, never a failure. Fails (exit
// code 1) only when the two readings differ.

#include "benchmarks/PlainServer.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "foundation/QZDatabaseUnit.h"
#include "tests/support/ScratchDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

namespace
{
const int rows = 100000;
// A round's two readings take half a second each, and on a shared machine the same reading may take
// half as long again from one second to the next: a round's ratio spreads by about 0.13, the
// median of 15 rounds by 0.04, of 45 by 0.02.
const int runs = 45;
const double goal = 0.95;
const char *const select = "SELECT id, small, price, ratio, name, created FROM r";

struct Sums
{
    long long whole = 0;
    double real = 0;
    long long text = 0;
    long long time = 0;
    bool operator==(const Sums &other) const = default;
};

Sums ReadThroughLayer()
{
    Sums sums;
    db->query->SQL->Clear();
    db->query->SQL->Add(select);
    db->query->Open();
    if (db->DSRecordCount() > 0) {
        db->DSFirst();
        while (!db->DSEOF()) {
            sums.whole += db->DSGetInteger("id") + db->DSGetShort("small");
            sums.real += db->DSGetFloat("price") + db->DSGetDouble("ratio");
            sums.text += db->DSGetString("name").size();
            sums.time += db->DSGetDateTime("created").toSecsSinceEpoch();
            db->DSNext();
        }
    }
    db->query->Close();
    return sums;
}

Sums ReadPlain(const QSqlDatabase &database)
{
    Sums sums;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    PlainRun(query, select);
    while (query.next()) {
        sums.whole += query.value(0).toInt() + short(query.value(1).toInt());
        sums.real += query.value(2).toDouble() + query.value(3).toDouble();
        sums.text += query.value(4).toString().size();
        sums.time += query.value(5).toDateTime().toSecsSinceEpoch();
    }
    return sums;
}

}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    QCoreApplication application(argc, argv);
    const ScratchDatabase scratch;

    QSqlDatabase plain = PlainServer("benchmark_plain");
    {
        QSqlQuery setup(plain);
        PlainRun(setup, "USE `" + scratch.Name() + "`");
        PlainRun(setup, "CREATE TABLE r (id INT NOT NULL PRIMARY KEY, small SMALLINT, price DECIMAL(12,2), ratio DOUBLE, "
                    "name VARCHAR(64), created DATETIME) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        PlainRun(setup, QString("INSERT INTO r SELECT seq, MOD(seq, 30000), seq * 1.25, seq / 7, CONCAT('Product ', seq), "
                            "'2007-01-01 11:59:59' + INTERVAL seq MINUTE FROM seq_1_to_%1").arg(rows));
    }

    db = new QZDatabase;
    if (!db->MySqlConnect("127.0.0.1") || !db->SelectDatabase(scratch.Name()))
        qFatal("the database object cannot connect");

    Sums layerSums, plainSums;
    ReadPlain(plain);   // warm the server's caches
    const Rounds::Result result = Rounds::Run(
        runs, [&] { plainSums = ReadPlain(plain); }, [&] { layerSums = ReadThroughLayer(); });
    // In rows per second, the reverse of the times' ratio.
    const double ratio = 1 / result.ratio;

    db->MySqlCloseConnection();

    std::printf("rows read:               %d (best of %d runs)\n", rows, runs);
    std::printf("plain QSqlQuery:         %.0f rows/s best\n", rows / result.plainBest);
    std::printf("db query and getters:    %.0f rows/s best\n", rows / result.programBest);
    std::printf("ratio layer / plain:     %.2f, median of the runs (goal: at least %.2f)\n", ratio, goal);
    Rounds::Summary("read", ratio, goal, false);
    if (!(layerSums == plainSums)) {
        std::printf("the two readings differ\n");
        return 1;
    }
    return 0;
}
