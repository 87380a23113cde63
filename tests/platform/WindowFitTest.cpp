#include "platform/forms/WindowFit.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

// A window keeps the size it was drawn at unless its captions need more, and then grows just
// to what its layout needs; a resizable one starts within the screen. Parts side by side share
// out the room beyond their least widths.
class WindowFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void growsOnlyForItsCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("grows");
        const QString longCaption = "Please do not close this program until will finish.";
        for (const bool fixed : {true, false}) {
            const char *kind = fixed ? "fixed" : "resizable";
            QTest::addRow("%s, drawn size has room", kind) << "Ok" << QSize(300, 200) << fixed << false;
            QTest::addRow("%s, caption wider than drawn", kind) << longCaption << QSize(60, 200) << fixed << true;
        }
    }

    void growsOnlyForItsCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QSize, drawn);
        QFETCH(bool, fixed);
        QFETCH(bool, grows);

        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(caption));
        if (fixed)
            WindowFit::FixSize(window, drawn);
        else
            WindowFit::StartSize(window, drawn);

        QCOMPARE(window.height(), drawn.height());
        QCOMPARE(window.width(), grows ? layout->totalMinimumSize().width() : drawn.width());
        QCOMPARE(window.width() > drawn.width(), grows);
        QCOMPARE(window.maximumSize() == window.size(), fixed);
    }

    // A window's title shows whole beside the title bar's buttons: the window grows to it.
    void growsForItsTitle_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::newRow("fixed") << true;
        QTest::newRow("resizable") << false;
    }

    void growsForItsTitle()
    {
        QFETCH(bool, fixed);
        QGuiApplication::setApplicationDisplayName("Redezirivu Domusterra");
        QDialog window;
        window.setWindowTitle("Output Options");
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Ok"));
        if (fixed)
            WindowFit::FixSize(window, {60, 50});
        else
            WindowFit::StartSize(window, {60, 50});
        QFont bold = window.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // As the window system shows it, and room for the buttons.
        const int title = metrics.horizontalAdvance(QString::fromUtf8("Output Options \u2014 Redezirivu Domusterra"));
        QVERIFY(WindowFit::TitleWidth(window) >= title + 3 * metrics.height());
        QCOMPARE(window.width(), WindowFit::TitleWidth(window));
        QCOMPARE(window.height(), 50);
        QCOMPARE(WindowFit::TitleWidth(QDialog()), 0);
    }

    // A resizable window starts with its parts at the sizes asked, and the user may make it
    // smaller again.
    void startsWithItsPartsShown()
    {
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit;
        auto *list = new QTreeWidget;
        auto *box = new QGroupBox("Products");
        (new QVBoxLayout(box))->addWidget(list);
        layout->addWidget(field);
        layout->addWidget(box);
        WindowFit::StartSize(window, {60, 50}, {{field, QSize(500, 0)}, {list, QSize(0, 300)}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(field->width() >= 500);
        QVERIFY(list->height() >= 300);
        QCOMPARE(field->minimumSize(), QSize(0, 0));
        QCOMPARE(list->minimumSize(), QSize(0, 0));
        QVERIFY2(window.minimumWidth() < 500 && window.minimumHeight() < 300,
                 qPrintable(QString("%1 x %2").arg(window.minimumWidth()).arg(window.minimumHeight())));
    }

    // A window drawn larger than the screen's free area starts within it.
    void startsWithinTheScreen()
    {
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
        QDialog window;
        WindowFit::StartSize(window, free + QSize(300, 200));
        QCOMPARE(window.size(), free);
    }

    void sharesKeepTheLeastAndFillTheRoom_data()
    {
        QTest::addColumn<QList<int>>("least");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("shares");
        QTest::newRow("room as wide as the least") << QList<int>{200, 572} << 772 << QList<int>{200, 572};
        QTest::newRow("narrower room keeps the least") << QList<int>{50, 100, 90} << 120 << QList<int>{50, 100, 90};
        QTest::newRow("twice the room, twice each") << QList<int>{50, 100, 90} << 480 << QList<int>{100, 200, 180};
        QTest::newRow("rounding goes to the last") << QList<int>{1, 1, 1} << 10 << QList<int>{3, 3, 4};
        QTest::newRow("nothing to share out") << QList<int>{} << 500 << QList<int>{};
    }

    void sharesKeepTheLeastAndFillTheRoom()
    {
        QFETCH(QList<int>, least);
        QFETCH(int, room);
        QFETCH(QList<int>, shares);
        QCOMPARE(WindowFit::Shares(least, room), shares);
    }
};

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
