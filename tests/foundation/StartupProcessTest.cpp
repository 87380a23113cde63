/*
 * Runs the installed program as a separate process in a fresh program folder for each test.
 * Schemator is installed as a shell script that only creates Schemator.started beside itself. A
 * second running copy of the same name must make the program end before it writes its
 * configuration, starts Schemator or touches the registry root. When it runs alone, the program
 * writes the template configuration and starts Schemator.
 */
#include "platform/xml/ConfigDocument.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/InstalledPrograms.h"
#include "tests/support/RunningCopies.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace
{
// Upper bound passed to each Run.
const int runTimeout = 60000;
}

// The real program in a clean program folder, with a stand-in for the setup tool that only
// notes that it was started.
class StartupProcessTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<InstalledPrograms> programs;

    QString InFolder(const QString &name) const { return environment->ProgramFolder() + name; }

private Q_SLOTS:
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        programs = std::make_unique<InstalledPrograms>(environment->ProgramFolder());
        QVERIFY(programs->Install("Domusterra"));
        // The marker file lands in the script's own folder, so its existence proves the program
        // started the tool.
        QVERIFY(programs->InstallScript("Schemator", "touch \"$(dirname \"$0\")/Schemator.started\"\n"));
    }

    void cleanup()
    {
        programs.reset();
        environment.reset();
    }

    void aRunningCopyMakesTheSecondEndBeforeAnyFileIsRead()
    {
        // One copy with the exact name is already running, so the run exits with 0 and leaves the
        // folder and the registry root untouched.
        const RunningCopies running("Domusterra", 1);
        QVERIFY(running.Started());
        QCOMPARE(programs->Run("Domusterra", runTimeout), 0);
        QVERIFY(!QFile::exists(InFolder("Domusterra.config.XML")));
        QVERIFY(!QFile::exists(InFolder("Schemator.started")));
        QVERIFY(QDir(environment->RegistryRoot()).isEmpty());
    }

    void aProgramOfAnotherNameDoesNotCount()
    {
        // A running copy whose name differs only in letter case does not count, so the program
        // goes on and starts the tool.
        const RunningCopies otherCase("domusterra", 2);
        QVERIFY(otherCase.Started());
        QCOMPARE(programs->Run("Domusterra", runTimeout), 0);
        // Retried, because the tool can still be starting or running after the program's run has
        // returned.
        QTRY_VERIFY(QFile::exists(InFolder("Schemator.started")));
    }

    void aloneItWritesItsFileAndHandsTheFirstStartOver()
    {
        QCOMPARE(programs->Run("Domusterra", runTimeout), 0);
        // Run alone, the program writes a configuration equal to the template text byte for byte.
        QCOMPARE(StartupSteps::ReadFile(InFolder("Domusterra.config.XML")), ConfigDocument::TemplateText());
        QTRY_VERIFY(QFile::exists(InFolder("Schemator.started")));
    }
};

QTEST_MAIN(StartupProcessTest)
#include "StartupProcessTest.moc"
