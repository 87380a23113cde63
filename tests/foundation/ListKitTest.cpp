/*
 * Checks the list widget wrapper. Rows carry a payload that Info reads back. Numbered rows get a
 * running number in the first column, and the count restarts after clear. Rows added through a
 * Batch appear only when the batch ends. SelectItem fires once per row whose selection changed,
 * deselections first. A drawing check proves that a row is tall enough for its font's glyphs.
 */
#include "foundation/QZListViewUnit.h"

#include <QSignalSpy>
#include <QtTest>

namespace
{
// How many pixel lines of the cell differ from the same cell of an empty row.
int InkLines(const QImage &image, const QRect &cell, const QRect &empty)
{
    // Counts pixel rows, not pixels: the inner loop breaks at the first difference, so a row
    // counts once. The empty cell must be at least as large as the compared cell. For example, an
    // underscore two pixels thick gives 2.
    int lines = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (image.pixel(cell.left() + x, cell.top() + y) != image.pixel(empty.left() + x, empty.top() + y)) {
                ++lines;
                break;
            }
    return lines;
}

// Collects the text of every column of one row, in column order.
QStringList Cells(const QTreeWidget &list, const QTreeWidgetItem *row)
{
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column)
        cells << row->text(column);
    return cells;
}
}

// The list kit: rows with payloads, running numbers, one signal per row whose selection changed,
// rows tall enough for every glyph.
class ListKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsCarryTheirPayloadAndRunningNumbers()
    {
        // Each column is given as a caption and a width. AddNumberedRow writes the running number
        // in column 0 and the given texts after it.
        QZListView list("ListView11", {{"Id", 40}, {"First Name", 100}}, true);
        QZItemInfo contact;
        contact.valid = 1;
        contact.id = 42;
        contact.tableName = "contacts";
        list.AddNumberedRow({"Ana"}, contact);
        list.AddNumberedRow({"Bob"});
        QTreeWidgetItem *third = list.AddNumberedRow({"Cid"});

        QStringList captions;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            captions << list.topLevelItem(i)->text(0) + " " + list.topLevelItem(i)->text(1);
        QCOMPARE(captions, (QStringList{"1 Ana", "2 Bob", "3 Cid"}));
        // The payload given with the first row is read back through Info; rows added without one
        // report valid 0.
        QCOMPARE(QZListView::Info(list.topLevelItem(0)).id, 42);
        QCOMPARE(QZListView::Info(list.topLevelItem(0)).tableName, QString("contacts"));
        QCOMPARE(QZListView::Info(third).valid, 0);
        // Info accepts a null row and returns a payload whose id is 0.
        QCOMPARE(QZListView::Info(nullptr).id, 0);

        list.clear();
        QCOMPARE(list.AddNumberedRow({"Dan"})->text(0), QString("1"));
        // AddRow writes its texts from column 0 on, with no number.
        QCOMPARE(list.AddRow({"no_image.gif"})->text(0), QString("no_image.gif"));
    }

    // A batch's rows join the list when it ends, numbered after the rows before them; what is
    // set on them later reads back as set.
    void batchRowsJoinNumberedAndTakeLaterValues()
    {
        QZListView list("ListView10", {{"Id", 50}, {"Product Name", 200}, {"Type", 80}}, false);
        list.AddNumberedRow({"Barn", "Seller"});
        {
            // Rows added through the batch do not reach the list until the batch is destroyed at
            // the end of this block.
            QZListView::Batch batch(list);
            batch.AddNumberedRow({"Villa", "Buyer"}, QZItemInfo::Of("products", 7));
            batch.AddNumberedRow({"Loft", "Offer for Rent"}, QZItemInfo());
            QCOMPARE(list.topLevelItemCount(), 1);
        }
        // The two batch rows are numbered 2 and 3, after the single row added before the batch.
        QCOMPARE(list.topLevelItemCount(), 3);
        QTreeWidgetItem *villa = list.topLevelItem(1);
        QCOMPARE(Cells(list, villa), (QStringList{"2", "Villa", "Buyer"}));
        QCOMPARE(Cells(list, list.topLevelItem(2)), (QStringList{"3", "Loft", "Offer for Rent"}));
        QCOMPARE(QZListView::Info(villa).id, 7);
        QCOMPARE(QZListView::Info(villa).tableName, QString("products"));
        QCOMPARE(QZListView::Info(list.topLevelItem(2)).valid, 0);

        villa->setText(0, "two");
        villa->setText(2, "Seller");
        // The payload is the QZItemInfo stored under Qt::UserRole of column 0; replacing it there
        // changes what Info returns.
        villa->setData(0, Qt::UserRole, QVariant::fromValue(QZItemInfo::Of("categories", 8)));
        QCOMPARE(Cells(list, villa), (QStringList{"two", "Villa", "Seller"}));
        QCOMPARE(QZListView::Info(villa).id, 8);
        QCOMPARE(QZListView::Info(villa).tableName, QString("categories"));
    }

    void oneSignalPerRowTheDeselectedFirst()
    {
        QZListView list("ListView1", {{"Images", 100}}, true);
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            list.AddRow({name});
        QList<QPair<QString, bool>> changes;
        connect(&list, &QZListView::SelectItem, this,
                [&changes](QTreeWidgetItem *row, bool selected) { changes.append({row->text(0), selected}); });

        // Both rows stay selected, so more than one row can be selected, and each change fires its
        // own signal.
        list.topLevelItem(0)->setSelected(true);
        list.topLevelItem(1)->setSelected(true);
        QCOMPARE(changes, (QList<QPair<QString, bool>>{{"a.jpg", true}, {"b.jpg", true}}));

        changes.clear();
        // The two deselections must be reported before the new selection.
        list.setCurrentItem(list.topLevelItem(2));   // clears the others, selects the third
        QCOMPARE(changes, (QList<QPair<QString, bool>>{{"a.jpg", false}, {"b.jpg", false}, {"c.jpg", true}}));
    }

    // A row holds the whole height of its font's glyphs, the underscore of "Villa_Sea" included,
    // and its grid line below them.
    void rowsHoldEveryGlyph_data()
    {
        // A named family that is not installed falls back to a substitute chosen by Qt, so that
        // row still runs.
        QTest::addColumn<QString>("family");   // empty: the platform's
        QTest::addColumn<int>("pointSize");    // 0: the platform's
        QTest::newRow("platform font") << QString() << 0;
        QTest::newRow("12-point font") << QString() << 12;
        QTest::newRow("serif, 11 points") << "DejaVu Serif" << 11;
        QTest::newRow("another sans, 10 points") << "Nimbus Sans" << 10;
    }

    void rowsHoldEveryGlyph()
    {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QZListView list("ListView10", {{"Id", 50}, {"Product Name", 200}}, false);
        QFont font = list.font();
        if (!family.isEmpty())
            font.setFamily(family);
        if (pointSize > 0)
            font.setPointSize(pointSize);
        list.setFont(font);
        const QTreeWidgetItem *name = list.AddRow({"1", "Villa_Sea 50% view"});
        const QTreeWidgetItem *underscore = list.AddRow({"2", "_"});
        const QTreeWidgetItem *empty = list.AddRow({"3", ""});
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const QFontMetrics metrics(list.font());
        const QRect ink = metrics.tightBoundingRect("Villa_Sea 50% view");
        // tightBoundingRect is measured from the baseline, with top negative above it. Height is
        // the larger of the ascent and the ink above, plus the larger of the descent and the ink
        // below. With ascent 12, ink top -11, descent 3 and ink bottom 3, that gives 12 + 4 = 16,
        // so the row must be at least 17 to leave a line for the grid.
        const int full = qMax(metrics.ascent(), -ink.top()) + qMax(metrics.descent(), ink.bottom() + 1);
        const int row = list.visualItemRect(name).height();
        QVERIFY2(row >= full + 1, qPrintable(QString("row %1, glyphs %2").arg(row).arg(full)));

        // Drawn: every line of the underscore shows, none under the grid line.
        const QImage image = list.viewport()->grab().toImage();
        const auto cell = [&list](const QTreeWidgetItem *item) {
            // Column 1 of the row, one pixel narrower and shorter, so its last pixel line and
            // column are not compared.
            return list.visualRect(list.indexFromItem(item, 1)).adjusted(0, 0, -1, -1);
        };
        const int underscoreInk = metrics.tightBoundingRect("_").height();
        QVERIFY(underscoreInk > 0);
        // Every pixel line of the underscore's ink must differ from the empty row; a row cut too
        // short hides its lower lines.
        QVERIFY2(InkLines(image, cell(underscore), cell(empty)) >= underscoreInk,
                 qPrintable(QString("%1 of %2 lines of the underscore show")
                                .arg(InkLines(image, cell(underscore), cell(empty)))
                                .arg(underscoreInk)));
    }
};

// Builds the application object and runs the private slots in declaration order.
QTEST_MAIN(ListKitTest)
#include "ListKitTest.moc"
