#include "platform/forms/WindowFit.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// A window keeps the size it was drawn at unless its captions need more, and then grows just
// to what its layout needs.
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
};

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
