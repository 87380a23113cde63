// Prints the agents' small report and the finalized-transactions report, each over 1,000 rows,
// into a PDF file through the program's own launchers; against the same rows, read by a plain
// forward-only QSqlQuery, written as one plain QTextDocument table to a QPdfWriter. Prints the
// pages and the time of each side and their ratio (goal: 1.5 or less). Fails only when the two
// files do not hold the same rows.

#include "benchmarks/CatalogueRows.h"
#include "benchmarks/PlainFetch.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "foundation/MainUnit.h"
#include "platform/ado/AdoQuery.h"
#include "platform/report/ReportEngine.h"
#include "records/QZReportsDomusterraUnit.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/QZReportsTransactionsUnit.h"

#include <QApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cstdio>
#include <functional>

namespace
{
const int rows = 1000;
const int rounds = 7;
const double goal = 1.5;

// The Administrator (as "Agent 0") and his agents, 1,000 in all, each holding one finalized
// transaction whose main product is archived with its price.
void Populate(const ScratchDatabase &database)
{
    QSqlQuery query(database.Connection());
    CatalogueRows::Exec(query, "DELETE FROM users WHERE id<>1");
    CatalogueRows::Agents(database, rows - 1);
    CatalogueRows::Exec(query, "UPDATE users SET username='Agent 0' WHERE id=1");
    CatalogueRows::Exec(query, "UPDATE users SET firstname=CONCAT('First ', id), middlename='M', "
                               "lastname=CONCAT('Last ', id), email=CONCAT('agent', id, '@x.example') WHERE id<>1");
    CatalogueRows::Exec(query, QString("INSERT INTO transactions (active, main_id, second_id, main_cat_id, "
                                       "second_cat_id, agent_id, transaction_type, executed, main_prod_name, "
                                       "second_prod_name, agent_username, details, open_date, finalize_date) "
                                       "SELECT 1, 200000 + seq, 300000 + seq, 1, 1, seq, MOD(seq, 4), 1, "
                                       "CONCAT('Main ', seq), CONCAT('Second ', seq), CONCAT('Agent ', seq - 1), "
                                       "'Done', '2020-01-01' + INTERVAL seq MINUTE, "
                                       "'2020-03-01' + INTERVAL seq MINUTE FROM seq_1_to_%1")
                                   .arg(rows));
    CatalogueRows::Exec(query, QString("INSERT INTO trans_product_details (product_id, country, city, price, "
                                       "currency, details) SELECT 200000 + seq, 'Country', "
                                       "CONCAT('City ', MOD(seq, 500)), seq * 10, 'Euro', 'Archived' "
                                       "FROM seq_1_to_%1")
                                   .arg(rows));
}

struct Report
{
    const char *name;
    std::function<void()> launch;   // the program's own entry
    const char *key;                // the column that names a row
};

// The statement the report chain ran last, with the values of its parameters.
QPair<QString, QList<QPair<QString, QVariant>>> LastReportStatement()
{
    TADOQuery *query = MainForm->ADOQuery1.get();
    const QString sql = query->SQL->Text();
    QList<QPair<QString, QVariant>> values;
    QSet<QString> seen;
    const QRegularExpression parameter(":(\\w+)");
    for (auto match = parameter.globalMatch(sql); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!seen.contains(name)) {
            seen.insert(name);
            values.append({name, query->Parameters->ParamByName(name)->Value});
        }
    }
    return {sql, values};
}

// The rows as one table, a heading row of the column names above them, to a PDF file.
Fetched PlainPdf(const QSqlDatabase &database, const QPair<QString, QList<QPair<QString, QVariant>>> &statement,
                 const QString &key, const QString &path)
{
    Fetched fetched;
    fetched.keepRows = true;
    fetched.Read(database, statement.first, statement.second, key);
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = cursor.insertTable(int(fetched.table.size()) + 1, int(fetched.names.size()));
    for (int column = 0; column < fetched.names.size(); ++column) {
        table->cellAt(0, column).firstCursorPosition().insertText(fetched.names[column]);
        for (int row = 0; row < fetched.table.size(); ++row)
            table->cellAt(row + 1, column).firstCursorPosition().insertText(fetched.table[row][column]);
    }
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    document.print(&writer);
    return fetched;
}

// How often the key stands in the text as a whole.
int Occurrences(const QString &text, const QString &key)
{
    const QRegularExpression whole("(?<!\\w)" + QRegularExpression::escape(key) + "(?!\\w)");
    int count = 0;
    for (auto match = whole.globalMatch(text); match.hasNext(); match.next())
        ++count;
    return count;
}

// Whether both files name every row as often as the rows read do.
bool SameRows(const QStringList &keys, const QString &programPdf, const QString &plainPdf)
{
    const QString program = PdfDrawnText(programPdf), plain = PdfDrawnText(plainPdf);
    QHash<QString, int> expected;
    for (const QString &key : keys)
        ++expected[key];
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (Occurrences(program, it.key()) != it.value() || Occurrences(plain, it.key()) != it.value()) {
            std::printf("  \"%s\" stands %d times in the report, %d times in the plain file, %d times in the rows\n",
                        qPrintable(it.key()), Occurrences(program, it.key()), Occurrences(plain, it.key()), it.value());
            return false;
        }
    return true;
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    ScriptedPrompt prompt;
    // The layouts as the build ships them.
    world.environment.CopyShippedFile("ReportsDomusterra.rav");
    world.environment.CopyShippedFile("ReportsTransactions.rav");
    Populate(world.database);
    world.LogInAs(1);

    const Report reports[] = {
        {"agents report", QZReportsDomusterra::AgSmallReport, "u_username"},
        {"finalized report", [] { QZReportsTransactions::FinalizedTransactions(true, false, true); },
         "trans_main_prod_name"},
    };
    bool agree = true;
    for (const Report &report : reports) {
        const QString programPdf = world.environment.Root() + "program.pdf";
        const QString plainPdf = world.environment.Root() + "plain.pdf";
        MainForm->RvSystemDomusterra->SetPdfInto(programPdf);
        // Once ahead, for the statement it runs.
        report.launch();
        const auto statement = LastReportStatement();
        Fetched fetched;
        const Rounds::Result result = Rounds::Run(
            rounds, [&] { fetched = PlainPdf(world.database.Connection(), statement, report.key, plainPdf); },
            report.launch);
        const bool same = fetched.rows == rows && SameRows(fetched.keys, programPdf, plainPdf);
        agree = agree && same;

        std::printf("%s:\n", report.name);
        std::printf("  rows:                  %lld%s\n", fetched.rows, same ? "" : " (the two files differ)");
        std::printf("  plain table:           %d pages, %.3f s median, %.3f s best\n", PdfPages(plainPdf),
                    result.plainMedian, result.plainBest);
        std::printf("  report:                %d pages, %.3f s median, %.3f s best\n", PdfPages(programPdf),
                    result.programMedian, result.programBest);
        std::printf("  ratio report / plain:  %.2f, median of %d rounds (goal: %.1f or less)\n", result.ratio, rounds,
                    goal);
        Rounds::Summary(report.name, result.ratio, goal);
    }
    MainForm->RvSystemDomusterra->SetPdfInto(QString());
    for (const QString &text : prompt.Texts())
        std::printf("the program said: %s\n", qPrintable(text));
    return agree ? 0 : 1;
}
