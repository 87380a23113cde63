// Searches the products of a catalogue of 2,000 agents, 200 categories and 100,000 products with
// their details (cities spread over 500 names) from the Search tab, by city and by a fragment of
// the name, end to end into its list; against the same SELECT read by a plain forward-only
// QSqlQuery. Prints the time of each and their ratio (goal: 1.5 or less). Fails only when the
// list and the rows read disagree.

#include "benchmarks/CatalogueRows.h"
#include "benchmarks/PlainFetch.h"
#include "benchmarks/Rounds.h"
#include "benchmarks/ServerTidy.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace
{
const int cities = 500;
// A search takes a few hundredths of a second, which a shared machine may stretch by half from one
// moment to the next: the median of 9 rounds' ratios spread from 1.24 to 1.65 between two runs of
// the same build, that of 45 rounds stayed within 1.20 and 1.25 in four runs.
const int rounds = 45;
const double goal = 1.5;

const QString productColumns = "SELECT products.id, products.agent_id, products.category_id, products.active, "
                               "products.type, products.public, products.transaction_type, "
                               "products.transaction_executed, products.trs_associated_id, products.product_name, "
                               "products.path_agent, products.path_category ";

struct Case
{
    const char *name;
    const char *column;   // the entry of the column list
    const char *text;
    QString select;       // the same rows, read plainly
};

// The products as their ids, in ascending order.
QStringList Sorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return ids;
}

QStringList ListedIds()
{
    QStringList ids;
    for (int row = 0; row < MainForm->ListView10->topLevelItemCount(); ++row)
        ids << QString::number(QZListView::Info(MainForm->ListView10->topLevelItem(row)).id);
    return ids;
}

// The products entity and the case's column chosen as a user chooses them.
void Choose(const Case &search)
{
    QComboBox *entities = MainForm->ComboBox5;
    const int entity = entities->findText("Products");
    entities->setCurrentIndex(entity);
    Q_EMIT entities->activated(entity);
    const int column = MainForm->ComboBox6->findText(search.column);
    if (column < 0)
        qFatal("the Search tab has no column \"%s\"", search.column);
    MainForm->ComboBox6->setCurrentIndex(column);
    MainForm->Edit18->setText(search.text);
}
}

int main(int argc, char *argv[])
{
    const ServerTidy tidy;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProgramWorld world;
    ScriptedPrompt prompt;
    CatalogueRows::Agency(world.database);
    CatalogueRows::ProductDetails(world.database, CatalogueRows::products, cities);
    world.LogInAs(1);

    const Case cases[] = {
        {"search by city", "City (Product Details)", "City 7",
         productColumns + "FROM products, product_details WHERE product_details.city LIKE CONCAT('%', :p_value, '%') "
                          "AND product_details.product_id=products.id ORDER BY product_details.city"},
        {"search by name", "Product Name (Products)", "Product 7",
         productColumns + "FROM products WHERE product_name LIKE CONCAT('%', :p_value, '%') ORDER BY product_name"},
    };
    bool agree = true;
    for (const Case &search : cases) {
        Choose(search);
        Fetched fetched;
        const Rounds::Result result = Rounds::Run(
            rounds,
            [&] {
                fetched = Fetched();
                fetched.Read(world.database.Connection(), search.select, {{"p_value", QString(search.text)}});
            },
            [] { MainForm->BitBtn55->click(); });
        const QStringList listed = ListedIds();
        const bool same = Sorted(listed) == Sorted(fetched.keys);
        agree = agree && same;

        std::printf("%s \"%s\":\n", search.name, search.text);
        std::printf("  rows listed / read:    %lld / %lld%s\n", (long long)listed.size(), fetched.rows,
                    same ? "" : " (the list and the rows read differ)");
        std::printf("  plain QSqlQuery:       %.3f s median, %.3f s best\n", result.plainMedian, result.plainBest);
        std::printf("  Search tab:            %.3f s median, %.3f s best\n", result.programMedian, result.programBest);
        std::printf("  ratio search / plain:  %.2f, median of %d rounds (goal: %.1f or less)\n", result.ratio, rounds,
                    goal);
        Rounds::Summary(search.name, result.ratio, goal);
    }
    for (const QString &text : prompt.Texts())
        std::printf("the program said: %s\n", qPrintable(text));
    return agree ? 0 : 1;
}
