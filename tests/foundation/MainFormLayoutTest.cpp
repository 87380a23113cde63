#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/CaptionRoom.h"
#include "tests/support/LargeScreen.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/Seed.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// What a column needs to show its header text whole: the text and the style's margins.
int HeaderTextWidth(const QZListView *list, int column)
{
    const QHeaderView *header = list->header();
    return header->fontMetrics().horizontalAdvance(list->headerItem()->text(column))
           + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}
}

// The main window on a large screen: it starts at its drawn size grown to the font, and once
// maximised its tree panels and list columns take a share of the room, every column at least
// its given width and its header's.
class MainFormLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
        environment = std::make_unique<TestEnvironment>();
        if (!dbg)
            dbg = new QZDebug;
        mainConfig = new QZMainConfig;
        // Logged in: the window shows without asking for a login.
        mainConfig->currentUserId = 3;
        mainConfig->currentUserName = "agent";
    }

    void maximisedShareOutTheRoom_data()
    {
        QTest::addColumn<int>("pointSize");
        // 0: the platform's own font.
        QTest::newRow("platform font") << 0;
        QTest::newRow("12-point font") << 12;
    }

    void maximisedShareOutTheRoom()
    {
        QFETCH(int, pointSize);
        const ScopedPointSize font(pointSize);
        TMainForm window;
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The drawn client area under the menu, grown to the font, within the screen.
        QVERIFY(window.width() >= 772 && window.height() >= 526);
        QVERIFY(window.width() <= free.width() && window.height() <= free.height());

        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.frameGeometry().size(), free);

        for (QZTreeView *tree : {window.TreeView1, window.TreeView2}) {
            Reveal(tree);
            QApplication::processEvents();
            QVERIFY2(tree->width() > 175, qPrintable(tree->objectName() + ": " + QString::number(tree->width())));
            // Its share of the room, as drawn: 200 of 772.
            const auto *split = static_cast<const QSplitter *>(tree->parentWidget());
            QVERIFY(tree->width() >= (split->width() - split->handleWidth()) * 200 / 772);
        }

        for (QZListView *list : window.findChildren<QZListView *>()) {
            Reveal(list);
            QApplication::processEvents();
            int total = 0;
            for (int column = 0; column < list->columnCount(); ++column) {
                const QString name = list->objectName() + " \"" + list->headerItem()->text(column) + "\"";
                const int width = list->columnWidth(column);
                QVERIFY2(width >= HeaderTextWidth(list, column),
                         qPrintable(name + ": " + QString::number(width) + " < "
                                    + QString::number(HeaderTextWidth(list, column))));
                QVERIFY2(width >= list->Columns().at(column).width, qPrintable(name));
                total += width;
            }
            // No room left empty beside the columns.
            QVERIFY2(total >= list->viewport()->width(),
                     qPrintable(list->objectName() + ": " + QString::number(total) + " of "
                                + QString::number(list->viewport()->width())));
        }
    }

    // The first size takes three quarters of the screen, where both trees show every seeded
    // category and a product of a deep one whole, without scrolling sideways: the text's end
    // against the width the tree shows.
    void theFirstSizeShowsEveryCategoryWhole()
    {
        QZMainConfig *own = mainConfig;
        {
            ProgramWorld world;
            const int commercial = world.database.Scalar("SELECT id FROM categories WHERE name='Commercial'").toInt();
            QVERIFY(commercial > 0);
            Seed(world.database).Product("Villa_Sea 50% view", 1, commercial);
            world.LogInAs(1);
            TMainForm *window = MainForm;
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
            QVERIFY2(window->width() >= free.width() * 3 / 4 && window->height() >= free.height() * 3 / 4,
                     qPrintable(QString("%1 x %2").arg(window->width()).arg(window->height())));

            QStringList categories;
            QSqlQuery names("SELECT name FROM categories", world.database.Connection());
            while (names.next())
                categories << names.value(0).toString();
            QVERIFY(categories.contains("Vacation Rental-Timeshare") && categories.contains("Corporate-Temporary"));
            for (QZTreeView *tree : {window->TreeView1, window->TreeView2}) {
                Reveal(tree);
                tree->expandAll();
                QApplication::processEvents();
                QStringList shown;
                for (QTreeWidgetItem *node : tree->Nodes()) {
                    const QModelIndex index = tree->indexFromItem(node);
                    QStyleOptionViewItem option;
                    option.initFrom(tree);
                    option.decorationSize = tree->iconSize();
                    option.features |= QStyleOptionViewItem::HasDecoration;
                    const int end = tree->visualRect(index).left() + tree->itemDelegate()->sizeHint(option, index).width();
                    QVERIFY2(end <= tree->viewport()->width(),
                             qPrintable(QString("%1 \"%2\": ends at %3 of %4")
                                            .arg(tree->objectName(), node->text(0))
                                            .arg(end)
                                            .arg(tree->viewport()->width())));
                    shown << node->text(0);
                }
                for (const QString &category : categories)
                    QVERIFY2(shown.contains(category), qPrintable(tree->objectName() + ": " + category));
                QVERIFY2(shown.contains("Villa_Sea 50% view"), qPrintable(tree->objectName()));
            }
        }
        mainConfig = own;
    }

    // A column the user has sized keeps his width when the window changes its size.
    void aColumnSizedByTheUserStays()
    {
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QZListView *list = window.ListView9;
        Reveal(list);
        QApplication::processEvents();
        list->header()->resizeSection(1, 333);
        window.showMaximized();
        QTRY_COMPARE(window.frameGeometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
        QCOMPARE(list->columnWidth(1), 333);
    }

    void cleanupTestCase()
    {
        delete mainConfig;
        mainConfig = nullptr;
        environment.reset();
    }
};

QTEST_MAIN_LARGE_SCREEN(MainFormLayoutTest)
#include "MainFormLayoutTest.moc"
