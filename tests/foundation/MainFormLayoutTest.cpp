#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/CaptionRoom.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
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

// The offscreen platform with one screen of 1600 x 1000.
int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const QString config = folder.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1600, "height": 1000,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        qFatal("Unable to write the screen configuration %s", qPrintable(config));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication application(argc, argv);
    MainFormLayoutTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormLayoutTest.moc"
