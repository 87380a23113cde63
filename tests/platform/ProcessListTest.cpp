/*
 * Checks ProcessList::CountByExecutableName against this test program and against helper processes
 * that RunningCopies starts under a probe name. The count matches an executable's file name
 * exactly, letter case included, and folders and partial names are never matched. Copies stop
 * counting once their RunningCopies has gone out of scope.
 */
#include "platform/process/ProcessList.h"
#include "tests/support/RunningCopies.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

class ProcessListTest : public QObject
{
    Q_OBJECT

private:
    // Holding this process's id makes the probe name unlikely to match any process other than the
    // copies this test starts.
    const QString probe = "DtProbe" + QString::number(QCoreApplication::applicationPid());

private Q_SLOTS:
    void countsTheRunningProcess()
    {
        // The test binary itself must be found exactly once under its own file name.
        QCOMPARE(ProcessList::CountByExecutableName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), 1);
    }

    void countsByExactName_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("count");
        QTest::newRow("same name") << probe << 2;
        // Only the one lower-case copy matches, so letter case is not folded.
        QTest::newRow("letter case differs") << probe.toLower() << 1;
        QTest::newRow("longer name") << probe + "x" << 0;
        QTest::newRow("shorter name") << probe.chopped(1) << 0;
        // A name with a folder before it matches nothing, because only the bare executable name is
        // compared.
        QTest::newRow("with a folder") << "/tmp/" + probe << 0;
    }

    void countsByExactName()
    {
        QFETCH(QString, asked);
        QFETCH(int, count);
        // Two copies under the probe name and one under its lower-case form run for the whole
        // test. The expected count of each row is read while all three are running.
        const RunningCopies copies(probe, 2);
        const RunningCopies lowerCase(probe.toLower(), 1);
        QVERIFY(copies.Started() && lowerCase.Started());
        QCOMPARE(ProcessList::CountByExecutableName(asked), count);
    }

    void endedCopiesNoLongerCount()
    {
        {
            const RunningCopies copies(probe, 1);
            QVERIFY(copies.Started());
            QCOMPARE(ProcessList::CountByExecutableName(probe), 1);
        }
        // Leaving the scope has ended the copy, so the same name now counts nothing.
        QCOMPARE(ProcessList::CountByExecutableName(probe), 0);
    }
};

QTEST_MAIN(ProcessListTest)
#include "ProcessListTest.moc"
