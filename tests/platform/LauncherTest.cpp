#include "platform/launcher/Launcher.h"
#include "tests/support/RecordingLauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class LauncherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAProgramWithoutArguments()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath("started");
        const QString program = dir.filePath("Schemator");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        DesktopLauncher launcher;
        QVERIFY(launcher.StartProgram(program));
        // The script writes the number of arguments it was given.
        const auto written = [&] {
            QFile result(marker);
            return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
        };
        QTRY_COMPARE(written(), QByteArray("0\n"));
    }

    void aMissingProgramIsNotStarted()
    {
        QTemporaryDir dir;
        QVERIFY(!DesktopLauncher().StartProgram(dir.filePath("Schemator")));
    }

    void aRecordingLauncherStandsInWhileItLives()
    {
        Launcher *const desktop = &Launcher::Current();
        QVERIFY(dynamic_cast<DesktopLauncher *>(desktop));
        {
            RecordingLauncher recording;
            QCOMPARE(&Launcher::Current(), &recording);
            Launcher::Current().StartProgram("/opt/x/Schemator");
            Launcher::Current().OpenDocument("/opt/x/OnlineHelp.html");
            QCOMPARE(recording.Requests(), QStringList({"start /opt/x/Schemator", "open /opt/x/OnlineHelp.html"}));
        }
        QCOMPARE(&Launcher::Current(), desktop);
    }
};

QTEST_MAIN(LauncherTest)
#include "LauncherTest.moc"
