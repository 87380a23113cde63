/*
 * Checks how QZProcess counts running processes of a given name. Each row starts the requested
 * number of RunningCopies under a name holding this test's pid, so other runs do not add to the
 * count. It also starts two copies under the upper-cased name, which must not be counted, so names
 * match case-sensitively.
 */
#include "foundation/QZDebugUnit.h"
#include "foundation/QZProcessUnit.h"
#include "tests/support/RunningCopies.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

class QZProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!dbg)
            dbg = new QZDebug;
    }

    void duplicates_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        // Two copies is the smallest count reported as a duplicate.
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << true;
    }

    void duplicates()
    {
        QFETCH(int, copies);
        QFETCH(bool, duplicate);
        const QString name = "DtSingle" + QString::number(QCoreApplication::applicationPid());
        const RunningCopies running(name, copies);
        const RunningCopies otherCase(name.toUpper(), 2);
        QVERIFY(running.Started() && otherCase.Started());
        QCOMPARE(QZProcess::GetDuplicatesNum(name), copies);
        QCOMPARE(QZProcess::IsDuplicateProcess(name), duplicate);
    }

    void theRunningProgramAloneIsNoDuplicate()
    {
        const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // This test program alone counts as one process of its own name.
        QCOMPARE(QZProcess::GetDuplicatesNum(own), 1);
        QVERIFY(!QZProcess::IsDuplicateProcess(own));
    }
};

QTEST_MAIN(QZProcessTest)
#include "QZProcessTest.moc"
