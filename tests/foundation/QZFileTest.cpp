/*
 * Tests the static helpers of QZFile against a temporary folder that initTestCase fills once with
 * a ten-byte file, an empty file and a subfolder. The path-parsing tests are data-driven, and they
 * check both forms of each helper (with and without the dot or the extension) on plain and padded
 * input. Thrown errors go through ThrownMessage, which turns an EQZFile into its message, so one
 * QCOMPARE catches both a wrong code and a wrong text. File tests write through QZFile and read
 * back through QFile, so the helper never judges its own output. All tests share the folder, so
 * files written by one test (round.bin, replaced.txt, locked.doc) stay there for later ones.
 */
#include "foundation/EQZFileUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZFileUnit.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <unistd.h>

using Call = std::function<void(const QString &)>;
// Registering the std::function type lets it serve as a QTest data column; addColumn<Call> needs
// it.
Q_DECLARE_METATYPE(Call)

namespace
{
// The message of the EQZFile that call(path) throws; fails the test when none comes.
QString ThrownMessage(const Call &call, const QString &path)
{
    // Only EQZFile is caught here; any other exception type leaves the test function.
    try {
        call(path);
    } catch (const EQZFile &error) {
        // A code other than 1 becomes the text "code N", for example "code 2", so it never matches
        // an expected message and the comparison shows the wrong code.
        if (error.code != 1)
            return "code " + QString::number(error.code);
        return error.Message;
    }
    // A call that returns normally yields this text, which no expected message equals, so the row
    // fails.
    return "nothing thrown";
}

// QVERIFY and QCOMPARE return only from this helper when they fail, so the calling test carries on
// after a failed write.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
}

// Every test depends on initTestCase having set folder and written the fixture files.
class QZFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Ends with "/", so Path can append a bare name: folder "/tmp/xyz/" plus "a.doc" gives
    // "/tmp/xyz/a.doc".
    QString folder;

    QString Path(const QString &name) const { return folder + name; }

private Q_SLOTS:
    // Assigns the global dbg before any test runs. a.doc gets exactly 10 bytes, which fileSize
    // expects, and sub.d gives the folder cases a path that exists but is not a file.
    void initTestCase()
    {
        dbg = new QZDebug;
        QVERIFY(dir.isValid());
        folder = dir.path() + "/";
        Write(Path("a.doc"), "0123456789");
        Write(Path("empty.txt"), QByteArray());
        QVERIFY(QDir().mkdir(Path("sub.d")));
    }

    // The extension is read after the last dot of the last path part only, on trimmed input.
    // "trailing dot" shows the two forms differ: "." with the dot, "" without it.
    void extension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withDot");
        QTest::addColumn<QString>("withoutDot");
        QTest::newRow("upper case") << "report.DOC" << ".DOC" << "DOC";
        QTest::newRow("no dot") << "/x/report" << "" << "";
        QTest::newRow("dot in the folder only") << "/x/a.b/report" << "" << "";
        QTest::newRow("last one counts") << "/x/archive.tar.gz" << ".gz" << "gz";
        QTest::newRow("trimmed") << "  /x/a.txt \t" << ".txt" << "txt";
        QTest::newRow("blanks") << "   " << "" << "";
        QTest::newRow("trailing dot") << "name." << "." << "";
    }
    void extension()
    {
        QFETCH(QString, path);
        QFETCH(QString, withDot);
        QFETCH(QString, withoutDot);
        QCOMPARE(QZFile::GetExtention(path, true), withDot);
        QCOMPARE(QZFile::GetExtention(path, false), withoutDot);
    }

    // Only the final extension is removed, so "my.docs.doc" keeps "my.docs". A path ending in "/"
    // has no file name at all.
    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withExtension");
        QTest::addColumn<QString>("withoutExtension");
        QTest::newRow("usual") << "/x/a.doc" << "a.doc" << "a";
        QTest::newRow("only the final extension goes") << "/x/my.docs.doc" << "my.docs.doc" << "my.docs";
        QTest::newRow("repeated extension") << "/x/a.doc.doc" << "a.doc.doc" << "a.doc";
        QTest::newRow("no extension") << "/x/report" << "report" << "report";
        QTest::newRow("no folder") << "a.doc" << "a.doc" << "a";
        QTest::newRow("folder path") << "/x/y/" << "" << "";
        QTest::newRow("blanks") << "   " << "" << "";
        QTest::newRow("trimmed") << " /x/a.doc " << "a.doc" << "a";
        // Here "0" is an ordinary name, whereas IsFile, GetFileSize and WriteFileContent reject
        // "0" as an empty path (see inputChecks_data).
        QTest::newRow("the text 0") << "0" << "0" << "0";
    }
    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, withExtension);
        QFETCH(QString, withoutExtension);
        QCOMPARE(QZFile::GetFileName(path, true), withExtension);
        QCOMPARE(QZFile::GetFileName(path, false), withoutExtension);
    }

    // The expected values come from QFileInfo on the running executable. Without the extension,
    // only the last suffix is dropped (completeBaseName).
    void executableName()
    {
        const QFileInfo executable(QCoreApplication::applicationFilePath());
        QCOMPARE(QZFile::GetExecutableName(true), executable.fileName());
        QCOMPARE(QZFile::GetExecutableName(false), executable.completeBaseName());
    }

    void isFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "a.doc" << true;
        QTest::newRow("empty file") << "empty.txt" << true;
        QTest::newRow("folder") << "sub.d" << false;
        QTest::newRow("missing") << "missing.doc" << false;
    }
    void isFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(QZFile::IsFile(Path(name)), expected);
        // IsFile trims its argument, so the padded path gives the same answer. Folders and missing
        // files give false rather than an exception.
        QCOMPARE(QZFile::IsFile("  " + Path(name) + " "), expected);
    }

    // Each input check reaches the caller as EQZFile code 1 with its fixed message.
    void inputChecks_data()
    {
        // One lambda per QZFile function lets a single test body cover all of them. Each lambda
        // discards the result, because only the exception matters.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString empty = "Empty path string.";
        const Call isFile = [](const QString &p) { QZFile::IsFile(p); };
        const Call size = [](const QString &p) { QZFile::GetFileSize(p); };
        const Call content = [](const QString &p) { QZFile::GetFileContentA(p); };
        const Call write = [](const QString &p) { QZFile::WriteFileContent(p, "x"); };
        const Call extension = [](const QString &p) { QZFile::GetExtention(p, true); };
        const Call name = [](const QString &p) { QZFile::GetFileName(p, false); };
        const Call bare = [](const QString &p) { QZFile::BareFileName(p); };
        const QString folderPath = Path("sub.d");
        const QString missing = Path("missing.doc");

        QTest::newRow("IsFile of 0") << isFile << "0" << empty;
        QTest::newRow("IsFile of blanks") << isFile << "   " << empty;
        QTest::newRow("IsFile of nothing") << isFile << "" << empty;
        QTest::newRow("GetFileSize of 0") << size << "0" << empty;
        // A folder and a missing file both fail the same check and get the same "is not a file"
        // message, quoting the path as passed.
        QTest::newRow("GetFileSize of a folder") << size << folderPath << "\"" + folderPath + "\" is not a file.";
        QTest::newRow("GetFileSize of a missing file") << size << missing << "\"" + missing + "\" is not a file.";
        QTest::newRow("GetFileContentA of blanks") << content << " \t " << empty;
        QTest::newRow("GetFileContentA of a folder")
            << content << folderPath << "\"" + folderPath + "\" is not a file.";
        QTest::newRow("WriteFileContent of 0") << write << "0" << empty;
        // Opening for writing fails both when the parent folder is missing and when the target is
        // a folder, and both give "Unable to open file".
        QTest::newRow("WriteFileContent into a missing folder")
            << write << Path("nowhere/x.doc") << "Unable to open file \"" + Path("nowhere/x.doc") + "\"";
        QTest::newRow("WriteFileContent onto a folder")
            << write << folderPath << "Unable to open file \"" + folderPath + "\"";
        QTest::newRow("GetExtention of nothing") << extension << "" << empty;
        QTest::newRow("GetFileName of nothing") << name << "" << empty;
        // BareFileName has its own message, which quotes the name it was given.
        QTest::newRow("BareFileName of nothing") << bare << "" << "Empty file name in \"\".";
    }
    // The LogCapture is created before the call. The test requires that the error reaches the
    // caller only as an exception, with no log line.
    void inputChecks()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QString, message);
        LogCapture log;
        QCOMPARE(ThrownMessage(call, path), message);
        QVERIFY(log.Lines().isEmpty());
    }

    void unreadableFileCannotBeOpened()
    {
        // The superuser ignores file permissions, so the open would succeed and the test would
        // prove nothing.
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        const QString path = Path("locked.doc");
        Write(path, "secret");
        // Leaves only owner write permission. The six-byte file then reports size 0 without
        // throwing, while reading its content throws.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QCOMPARE(QZFile::GetFileSize(path), qint64(0));
        QCOMPARE(ThrownMessage([](const QString &p) { QZFile::GetFileContentA(p); }, path),
                 "Unable to open file \"" + path + "\"");
    }

    void fileSize()
    {
        // 10 is the length of "0123456789", written in initTestCase. The padded path on the last
        // line is trimmed before use.
        QCOMPARE(QZFile::GetFileSize(Path("a.doc")), qint64(10));
        QCOMPARE(QZFile::GetFileSize(Path("empty.txt")), qint64(0));
        QCOMPARE(QZFile::GetFileSize(" " + Path("a.doc") + " "), qint64(10));
    }

    // Documents are binary: zero bytes and CR LF come back as they are.
    void contentRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("text with CR LF") << QByteArray("line 1\r\nline 2\r\n");
        // The explicit length 7 keeps the embedded zero bytes; the one-argument constructor would
        // stop at the first zero.
        QTest::newRow("zero bytes") << QByteArray("ab\0cd\0\0", 7);
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QTest::newRow("every byte value") << all;
        // 256 bytes repeated 8192 times gives 2,097,152 bytes.
        QTest::newRow("large") << all.repeated(8192);
    }
    // Every row writes the same round.bin, in row order. The 7-byte row follows the 16-byte CR LF
    // row, so any bytes left from an earlier, longer write would fail readAll.
    void contentRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString path = Path("round.bin");
        QVERIFY(QZFile::WriteFileContent(path, bytes));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);

        const QByteArray read = QZFile::GetFileContentA(path);
        // Even the empty row must come back as an empty array that is not null.
        QVERIFY(!read.isNull());
        QCOMPARE(read, bytes);
    }

    void writeReplacesTheWholeFile()
    {
        const QString path = Path("replaced.txt");
        Write(path, "a much longer earlier content");
        // The padded path is trimmed, and the shorter write must cut off the longer earlier
        // content. Writing an empty array still leaves the file in place, with size 0.
        QVERIFY(QZFile::WriteFileContent(" " + path + " ", "short"));
        QCOMPARE(QZFile::GetFileContentA(path), QByteArray("short"));
        QVERIFY(QZFile::WriteFileContent(path, QByteArray()));
        QVERIFY(QZFile::IsFile(path));
        QCOMPARE(QZFile::GetFileSize(path), qint64(0));
    }

    // Both "/" and "\" count as separators on every platform, and only the part after the last one
    // is kept, so climbing and absolute paths reduce to a bare name.
    void bareFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "contract.doc" << "contract.doc";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        QTest::newRow("climbing with /") << "../../x.doc" << "x.doc";
        QTest::newRow("climbing with \\") << "..\\..\\x.doc" << "x.doc";
        QTest::newRow("windows path") << "C:\\Docs\\image.jpg" << "image.jpg";
        QTest::newRow("blank kept inside") << "my contract.doc" << "my contract.doc";
    }
    void bareFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(QZFile::BareFileName(name), expected);
    }

    // Each row leaves no usable name: nothing after the last separator, only blanks, "." or "..",
    // or a zero character inside the name.
    void bareFileNameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "/";
        QTest::newRow("folder") << "docs/";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot dot after folder") << "a/..";
        QTest::newRow("dot dot after backslash") << "a\\..";
        // The zero is appended as a QChar, so it sits inside the QString instead of ending a C
        // string early.
        QTest::newRow("NUL") << QString("a.doc") + QChar(u'\0') + QString(".sh");
    }
    void bareFileNameRefusals()
    {
        QFETCH(QString, name);
        try {
            QZFile::BareFileName(name);
            // QFAIL returns from the test and throws nothing, so the catch block below is not
            // reached in that case.
            QFAIL("accepted");
        } catch (const EQZFile &error) {
            QCOMPARE(error.code, 1);
            // The message must quote the refused name exactly as it was given.
            QVERIFY(error.Message.contains("\"" + name + "\""));
        }
    }
};

// QTEST_MAIN creates the application object that QCoreApplication::applicationFilePath in
// executableName needs.
QTEST_MAIN(QZFileTest)
#include "QZFileTest.moc"
