// Reads 100,000 rows of mixed columns through db's query and typed getters, and the same rows
// through a plain forward-only QSqlQuery; prints rows per second of both and their ratio against
// the goal. A busy machine slows either side: the ratio is reported, never a failure. Fails (exit
// code 1) only when the two readings differ.

#include "foundation/QZDatabaseUnit.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
const int rows = 100000;
const int runs = 15;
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

QSqlDatabase Plain()
{
    QSqlDatabase database = QSqlDatabase::addDatabase("QMYSQL", "benchmark_plain");
    database.setHostName("127.0.0.1");
    database.setPort(Settings::DatabasePort());
    database.setUserName(Settings::DatabaseUser());
    database.setPassword(Settings::DatabasePassword());
    if (!database.open())
        qFatal("cannot connect: %s", qPrintable(database.lastError().text()));
    return database;
}

void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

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
    Exec(query, select);
    while (query.next()) {
        sums.whole += query.value(0).toInt() + short(query.value(1).toInt());
        sums.real += query.value(2).toDouble() + query.value(3).toDouble();
        sums.text += query.value(4).toString().size();
        sums.time += query.value(5).toDateTime().toSecsSinceEpoch();
    }
    return sums;
}

// Runs both readings in turn, several times. Each round's two readings lie next to each other in
// time, so a busy moment of the machine slows both alike: the ratio is the median of the rounds'
// own ratios. The side that goes first alternates: the second reading of a round finds the
// server's caches as the first left them. The best rate of each side (rows per second) is kept
// for the report.
template <typename Plain, typename Layer>
double Measure(Plain plain, Layer layer, double &plainRate, double &layerRate, Sums &plainSums, Sums &layerSums)
{
    const auto timed = [](auto read, Sums &sums, double &best) {
        QElapsedTimer timer;
        timer.start();
        sums = read();
        const double rate = rows / (double(timer.nsecsElapsed()) / 1e9);
        best = std::max(best, rate);
        return rate;
    };
    plainRate = layerRate = 0;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        double plainNow = 0, layerNow = 0;
        if (run % 2 == 0) {
            plainNow = timed(plain, plainSums, plainRate);
            layerNow = timed(layer, layerSums, layerRate);
        } else {
            layerNow = timed(layer, layerSums, layerRate);
            plainNow = timed(plain, plainSums, plainRate);
        }
        ratios.push_back(layerNow / plainNow);
    }
    std::nth_element(ratios.begin(), ratios.begin() + runs / 2, ratios.end());
    return ratios[runs / 2];
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString name = QString("dtbench_read_%1").arg(QCoreApplication::applicationPid());

    QSqlDatabase plain = Plain();
    {
        QSqlQuery setup(plain);
        Exec(setup, "CREATE DATABASE `" + name + "`");
        Exec(setup, "USE `" + name + "`");
        Exec(setup, "CREATE TABLE r (id INT NOT NULL PRIMARY KEY, small SMALLINT, price DECIMAL(12,2), ratio DOUBLE, "
                    "name VARCHAR(64), created DATETIME) ENGINE=MyISAM DEFAULT CHARSET=latin1");
        Exec(setup, QString("INSERT INTO r SELECT seq, MOD(seq, 30000), seq * 1.25, seq / 7, CONCAT('Product ', seq), "
                            "'2007-01-01 11:59:59' + INTERVAL seq MINUTE FROM seq_1_to_%1").arg(rows));
    }

    db = new QZDatabase;
    if (!db->MySqlConnect("127.0.0.1") || !db->SelectDatabase(name))
        qFatal("the database object cannot connect");

    Sums layerSums, plainSums;
    double plainRate = 0, layerRate = 0;
    ReadPlain(plain);   // warm the server's caches
    const double ratio =
        Measure([&] { return ReadPlain(plain); }, ReadThroughLayer, plainRate, layerRate, plainSums, layerSums);

    {
        QSqlQuery cleanup(plain);
        Exec(cleanup, "DROP DATABASE `" + name + "`");
    }
    db->MySqlCloseConnection();

    std::printf("rows read:               %d (best of %d runs)\n", rows, runs);
    std::printf("plain QSqlQuery:         %.0f rows/s\n", plainRate);
    std::printf("db query and getters:    %.0f rows/s\n", layerRate);
    std::printf("ratio layer / plain:     %.2f, median of the runs (goal: at least %.2f)\n", ratio, goal);
    if (!(layerSums == plainSums)) {
        std::printf("the two readings differ\n");
        return 1;
    }
    return 0;
}
