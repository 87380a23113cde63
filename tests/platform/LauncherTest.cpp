#include "platform/launcher/Launcher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/StandInOpener.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace
{
// An executable shell script at path; false when it cannot be written.
bool Script(const QString &path, const QByteArray &body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        return false;
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's own standard output and error go into a file while it lives.
class TerminalCapture
{
public:
    explicit TerminalCapture(const QString &path) : file(path)
    {
        std::fflush(nullptr);
        ready = file.open(QIODevice::WriteOnly);
        for (const int fd : {1, 2}) {
            saved[fd - 1] = ::dup(fd);
            ready = ready && saved[fd - 1] >= 0 && ::dup2(file.handle(), fd) >= 0;
        }
    }

    ~TerminalCapture()
    {
        std::fflush(nullptr);
        for (const int fd : {1, 2})
            if (saved[fd - 1] >= 0) {
                ::dup2(saved[fd - 1], fd);
                ::close(saved[fd - 1]);
            }
    }

    bool ready = false;

private:
    QFile file;
    int saved[2] = {-1, -1};
};
}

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
        QVERIFY(Script(program, QString("{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '%1.part'\n"
                                        "mv '%1.part' '%1'\n")
                                    .arg(marker)
                                    .toUtf8()));

        DesktopLauncher launcher;
        QVERIFY(launcher.StartProgram(program, arguments));
        QTRY_COMPARE(Read(marker), received);
    }

    void aMissingProgramIsNotStarted()
    {
        QTemporaryDir dir;
        QVERIFY(!DesktopLauncher().StartProgram(dir.filePath("Schemator")));
    }

    // Each case: where the document is, and what the print command does with it.
    void documentsAnswerTheirCode_data()
    {
        QTest::addColumn<QString>("document");   // below the test's folder
        QTest::addColumn<QByteArray>("command"); // the print command's script
        QTest::addColumn<int>("edit");           // what the recording launcher's edit answers
        QTest::addColumn<int>("print");
        const QByteArray prints = "exit 0\n";
        QTest::newRow("there") << "a.txt" << prints << 0 << 0;
        QTest::newRow("no file") << "missing.txt" << prints << 2 << 2;
        QTest::newRow("no folder") << "gone/a.txt" << prints << 3 << 3;
        QTest::newRow("a folder, not a file") << "folder.txt" << prints << 5 << 5;
        QTest::newRow("the print command fails") << "a.txt" << QByteArray("exit 1\n") << 0 << 1155;
        // Only the contract kinds are handed over: the desktop would run an entry or a script.
        QTest::newRow("a desktop entry") << "a.desktop" << prints << 1156 << 1156;
        QTest::newRow("a script") << "a.sh" << prints << 1156 << 1156;
        QTest::newRow("no kind") << "a" << prints << 1156 << 1156;
        QTest::newRow("a kind in capitals") << "A.TXT" << prints << 2 << 2;
    }

    void documentsAnswerTheirCode()
    {
        QFETCH(QString, document);
        QFETCH(QByteArray, command);
        QFETCH(int, edit);
        QFETCH(int, print);
        TestEnvironment environment;
        QTemporaryDir dir;
        QFile file(dir.filePath("a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
        const QString printer = dir.filePath("print me");
        QVERIFY(Script(printer, command));
        environment.SetSetting("office/print_command", "\"" + printer + "\"");
        const QString path = dir.filePath(document);
        QCOMPARE(DesktopLauncher().PrintDocument(path), print);
        RecordingLauncher recording;
        QCOMPARE(recording.EditDocument(path), edit);
        QCOMPARE(recording.Requests(), edit == 0 ? QStringList{"open " + path} : QStringList());
        RecordingLauncher failing(RecordingLauncher::Answer::Fails);
        QCOMPARE(failing.EditDocument(path), edit == 0 ? 1155 : edit);
    }

    void thePrintCommandTakesThePathLastAndIsWaitedFor()
    {
        TestEnvironment environment;
        QTemporaryDir dir;
        const QString marker = dir.filePath("printed");
        const QString printer = dir.filePath("printer");
        QVERIFY(Script(printer, QString("sleep 1; for a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(marker).toUtf8()));
        environment.SetSetting("office/print_command", printer + " -o \"two words\"");
        QFile document(dir.filePath("-n.txt"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        // A name that looks like an option reaches the command as an absolute path.
        const QString working = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const int code = DesktopLauncher().PrintDocument("-n.txt");
        QDir::setCurrent(working);
        QCOMPARE(code, 0);
        QCOMPARE(Read(marker), ("-o\ntwo words\n" + dir.filePath("-n.txt") + "\n").toUtf8());
    }

    // Each case: what the stand-in opener does, and whether the launcher calls that opened.
    void theOpenersAnswerIsWaitedFor_data()
    {
        QTest::addColumn<QByteArray>("opener");   // empty: there is no opener on PATH
        QTest::addColumn<bool>("opened");
        QTest::newRow("hands over and ends") << QByteArray("exit 0\n") << true;
        QTest::newRow("no program for it") << QByteArray("exit 3\n") << false;
        QTest::newRow("killed") << QByteArray("kill -9 $$\n") << false;
        // Running the program in the foreground: found one.
        QTest::newRow("still running") << QByteArray("exec sleep 8 </dev/null >/dev/null 2>&1\n") << true;
        QTest::newRow("no opener") << QByteArray() << false;
    }

    void theOpenersAnswerIsWaitedFor()
    {
        QFETCH(QByteArray, opener);
        QFETCH(bool, opened);
        std::optional<StandInOpener> standIn;
        std::optional<ScopedEnv> nothing;
        QTemporaryDir empty;
        if (opener.isEmpty())
            nothing.emplace("PATH", empty.path().toLocal8Bit());
        else
            QVERIFY(standIn.emplace(opener).Ready());
        const QString working = QDir::currentPath();
        QDir::setCurrent(empty.path());
        // A name that looks like an option reaches the opener as an absolute path.
        const bool document = DesktopLauncher().OpenDocument("-n.html");
        QDir::setCurrent(working);
        QCOMPARE(document, opened);
        QCOMPARE(DesktopLauncher().OpenAddress(QUrl("mailto:office@agency.test")), opened);
        if (standIn)
            QTRY_COMPARE(standIn->Targets(), QStringList({"1:" + empty.filePath("-n.html"), "1:mailto:office@agency.test"}));
    }

    // The opener's complaints (on either channel) are the debug log's lines, not the terminal's;
    // with the log off (as it is by default) they are read and dropped, and the answer is told.
    void theOpenersOutputGoesToTheDebugLog_data()
    {
        QTest::addColumn<bool>("logOn");
        QTest::newRow("debug log on") << true;
        QTest::newRow("debug log off") << false;
    }

    void theOpenersOutputGoesToTheDebugLog()
    {
        QFETCH(bool, logOn);
        StandInOpener standIn("echo 'gio: file:///x.html: not found'\necho 'no method available' >&2\nexit 4\n");
        QVERIFY(standIn.Ready());
        QTemporaryDir dir;
        std::optional<LogCapture> log;
        if (logOn)
            log.emplace();
        {
            const TerminalCapture terminal(dir.filePath("terminal"));
            QVERIFY(terminal.ready);
            QVERIFY(!DesktopLauncher().OpenAddress(QUrl("http://www.agency.test/help")));
        }
        QCOMPARE(Read(dir.filePath("terminal")), QByteArray());
        if (log)
            QCOMPARE(log->Lines(), QStringList({"xdg-open: gio: file:///x.html: not found",
                                                "xdg-open: no method available"}));
    }

    // A viewer that the opener starts writes after the opener has ended and after the program
    // (this test program run with "--open", in a process of its own) has exited: it lives
    // to its end. The opener's own line is the debug log's while the program runs, and nothing
    // reaches the program's terminal with the log off.
    void programsTheOpenerStartsOutliveIt_data()
    {
        QTest::addColumn<bool>("background");  // else the opener waits for the viewer, past openerWait
        QTest::addColumn<bool>("logOn");
        QTest::newRow("in the background, debug log off") << true << false;
        QTest::newRow("in the background, debug log on") << true << true;
        QTest::newRow("in the foreground, debug log off") << false << false;
        QTest::newRow("in the foreground, debug log on") << false << true;
    }

    void programsTheOpenerStartsOutliveIt()
    {
        QFETCH(bool, background);
        QFETCH(bool, logOn);
        QTemporaryDir dir;
        const QString ended = dir.filePath("viewer ended");
        // The viewer waits (a bounded while) for the program to be gone, then writes on both channels.
        const QByteArray viewer = "( i=0\n"
                                  "  while kill -0 $program 2>/dev/null && [ $i -lt 300 ]; do\n"
                                  "    sleep 0.05; i=$((i+1))\n"
                                  "  done\n"
                                  "  echo 'viewer: still here'; echo 'viewer: still here' >&2\n"
                                  "  echo done > '" + ended.toLocal8Bit() + "' )";
        const QByteArray opener = "program=$PPID\necho 'opening it'\n" + viewer + (background ? " &\n" : "\n");
        StandInOpener standIn(opener + "exit 0\n");
        QVERIFY(standIn.Ready());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LOGGING_RULES", logOn ? "domusterra.debug.debug=true" : "domusterra.debug.debug=false");
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {"--open", "http://www.agency.test/help"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(standIn.Targets(), QStringList{"1:http://www.agency.test/help"});

        QTRY_VERIFY(QFile::exists(ended));
        const QString terminal =
            QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(!terminal.contains("viewer"), qPrintable(terminal));
        if (!logOn)
            QCOMPARE(terminal, QString());
        // The foreground opener still runs when the program ends, which may come before its line is read.
        else if (background)
            QVERIFY2(terminal.contains("xdg-open: opening it"), qPrintable(terminal));
    }

    void theTextEditorIsTheSettingElseTheFirstFound()
    {
        TestEnvironment environment;
        QTemporaryDir dir;
        for (const char *name : {"mousepad", "gedit"})
            QVERIFY(Script(dir.filePath(name), "exit 0\n"));
        const ScopedEnv path("PATH", dir.path().toLocal8Bit());
        QCOMPARE(Launcher::TextEditor(), dir.filePath("gedit"));
        QVERIFY(Script(dir.filePath("gnome-text-editor"), "exit 0\n"));
        QCOMPARE(Launcher::TextEditor(), dir.filePath("gnome-text-editor"));
        environment.SetSetting("office/text_editor", "/opt/editor/edit");
        QCOMPARE(Launcher::TextEditor(), QString("/opt/editor/edit"));
        environment.SetSetting("office/text_editor", QString());
        for (const char *name : {"mousepad", "gedit", "gnome-text-editor"})
            QVERIFY(QFile::remove(dir.filePath(name)));
        QCOMPARE(Launcher::TextEditor(), QString());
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
            Launcher::Current().OpenAddress(QUrl("http://www.agency.test"));
            Launcher::Current().StartProgram("/usr/bin/soffice", {"/tmp/a.doc"});
            Launcher::Current().PrintFile("/tmp/b.txt");
            QCOMPARE(recording.Requests(), QStringList({"start /opt/x/Schemator", "open /opt/x/OnlineHelp.html",
                                                        "address http://www.agency.test",
                                                        "start /usr/bin/soffice /tmp/a.doc", "print /tmp/b.txt"}));
            QCOMPARE(recording.LastArguments(), QStringList{"/tmp/a.doc"});
        }
        QCOMPARE(&Launcher::Current(), desktop);
    }
};

// Run with "--open <address>", the test program stands for Domusterra: it hands the address to
// the desktop's opener as the program does, and ends.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--open") == 0)
        return DesktopLauncher().OpenAddress(QUrl(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    LauncherTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "LauncherTest.moc"
