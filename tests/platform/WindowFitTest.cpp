#include "platform/forms/WindowFit.h"

#include <QDialog>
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
