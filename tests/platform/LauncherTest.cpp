#include "platform/launcher/Launcher.h"
#include "tests/support/RecordingLauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class LauncherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("received");   // the count, then each argument on its own line
        QTest::newRow("without arguments") << QStringList() << QByteArray("0\n");
        QTest::newRow("each argument as given") << QStringList{"/tmp/a b.doc", "-p", "$HOME;x"}
                                                << QByteArray("3\n/tmp/a b.doc\n-p\n$HOME;x\n");
    }

    void startsAProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, received);
        QTemporaryDir dir;
        const QString marker = dir.filePath("started");
        const QString program = dir.filePath("Schemator");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '%1.part'\n"
                             "mv '%1.part' '%1'\n")
                         .arg(marker)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        DesktopLauncher launcher;
        QVERIFY(launcher.StartProgram(program, arguments));
        const auto written = [&] {
            QFile result(marker);
            return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
        };
        QTRY_COMPARE(written(), received);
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
            Launcher::Current().StartProgram("/usr/bin/soffice", {"/tmp/a.doc"});
            QCOMPARE(recording.Requests(), QStringList({"start /opt/x/Schemator", "open /opt/x/OnlineHelp.html",
                                                        "start /usr/bin/soffice /tmp/a.doc"}));
        }
        QCOMPARE(&Launcher::Current(), desktop);
    }
};

QTEST_MAIN(LauncherTest)
#include "LauncherTest.moc"
