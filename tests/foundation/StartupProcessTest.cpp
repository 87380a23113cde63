#include "platform/xml/ConfigDocument.h"
#include "tests/support/InstalledPrograms.h"
#include "tests/support/RunningCopies.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace
{
const int runTimeout = 60000;
}

// The real program in a clean program folder, with a stand-in for the setup tool that only
// notes that it was started.
class StartupProcessTest : public QObject
{
    Q_OBJECT

    void Prepare(const TestEnvironment &environment, InstalledPrograms &programs)
    {
        QVERIFY(programs.Install("Domusterra"));
        QVERIFY(programs.InstallScript("Schemator", "touch \"$(dirname \"$0\")/Schemator.started\"\n"));
        QVERIFY(QDir(environment.RegistryRoot()).isEmpty());
    }

private Q_SLOTS:
    void aRunningCopyMakesTheSecondEndBeforeAnyFileIsRead()
    {
        TestEnvironment environment;
        InstalledPrograms programs(environment.ProgramFolder());
        Prepare(environment, programs);
        const RunningCopies running("Domusterra", 1);
        QVERIFY(running.Started());
        QCOMPARE(programs.Run("Domusterra", runTimeout), 0);
        QVERIFY(!QFile::exists(environment.ProgramFolder() + "Domusterra.config.XML"));
        QVERIFY(!QFile::exists(environment.ProgramFolder() + "Schemator.started"));
        QVERIFY(QDir(environment.RegistryRoot()).isEmpty());
    }

    void aProgramOfAnotherNameDoesNotCount()
    {
        TestEnvironment environment;
        InstalledPrograms programs(environment.ProgramFolder());
        Prepare(environment, programs);
        const RunningCopies otherCase("domusterra", 2);
        QVERIFY(otherCase.Started());
        QCOMPARE(programs.Run("Domusterra", runTimeout), 0);
        QTRY_VERIFY(QFile::exists(environment.ProgramFolder() + "Schemator.started"));
    }

    void aloneItWritesItsFileAndHandsTheFirstStartOver()
    {
        TestEnvironment environment;
        InstalledPrograms programs(environment.ProgramFolder());
        Prepare(environment, programs);
        QCOMPARE(programs.Run("Domusterra", runTimeout), 0);
        QFile config(environment.ProgramFolder() + "Domusterra.config.XML");
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), ConfigDocument::TemplateText());
        QTRY_VERIFY(QFile::exists(environment.ProgramFolder() + "Schemator.started"));
    }
};

QTEST_MAIN(StartupProcessTest)
#include "StartupProcessTest.moc"
