#include "tests/schemator/ToolWorld.h"
#include "tests/support/RunningCopies.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace
{
const int runTimeout = 120000;

// The real program in a temporary program folder of its own, with the shipped picture, a
// configuration file naming the test server, and a stand-in for the main program that only
// notes that it was started.
struct ProgramFolder
{
    explicit ProgramFolder(ToolWorld<> &toolWorld) : world(toolWorld)
    {
        world.env.CopyShippedFile("Schemator");
        world.env.CopyShippedFile("no_image.gif");
        world.WriteServerHost("127.0.0.1");
        QFile standIn(world.env.ProgramFolder() + "Domusterra");
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/Domusterra.started\"\n");
        standIn.close();
        QVERIFY(standIn.setPermissions(standIn.permissions() | QFileDevice::ExeOwner));
    }

    QString StartedMark() const { return world.env.ProgramFolder() + "Domusterra.started"; }

    // Runs the copy until it ends; its exit code, or -1 when it did not end in time.
    int Run()
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program folder is the copy's own; settings and registry are the test's.
        environment.remove("DOMUSTERRA_PROGRAM_DIR");
        environment.insert("DOMUSTERRA_DB_NAME", world.database.Name());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(environment);
        tool.setProcessChannelMode(QProcess::ForwardedChannels);
        tool.start(world.env.ProgramFolder() + "Schemator", QStringList());
        if (!tool.waitForStarted() || !tool.waitForFinished(runTimeout)) {
            tool.kill();
            tool.waitForFinished();
            return -1;
        }
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    ToolWorld<> &world;
};
}

// The real executable, started as a user would start it, offscreen, against the test server.
class SmokeRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsRecordsAndHandsOver()
    {
        ToolWorld<> world;
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        ProgramFolder folder(world);
        QCOMPARE(folder.Run(), 0);
        QCOMPARE(world.TableCount(), 20);
        QCOMPARE(ToolWorld<>::FirstStart(), std::optional<int>(1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.StartedMark()), 10000);
    }

    void secondInstanceEndsAtOnce()
    {
        ToolWorld<> world;
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        ProgramFolder folder(world);
        {
            RunningCopies first("Schemator", 1);
            QVERIFY(first.Started());
            QCOMPARE(folder.Run(), 0);
            QCOMPARE(world.TableCount(), 0);
            QCOMPARE(ToolWorld<>::FirstStart(), std::nullopt);
            QVERIFY(!QFile::exists(folder.StartedMark()));
        }
        // Alone, the same copy does its work.
        QCOMPARE(folder.Run(), 0);
        QCOMPARE(world.TableCount(), 20);
    }
};

QTEST_MAIN(SmokeRun)
#include "SmokeRun.moc"
