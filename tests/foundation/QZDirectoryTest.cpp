/*
 * Checks QZDirectory's folder helpers: the program folder; the temporary folder, taken from TEMP,
 * then TMPDIR, then the system default; and a per-application temporary folder built from a
 * company and a product level under it. The private-folder tests point TEMP at a fresh
 * QTemporaryDir through ScopedEnv and read permission bits with Mode. A refusal returns "0" and
 * logs one line, which LogCapture collects and the tests compare in full.
 */
#include "foundation/QZDebugUnit.h"
#include "foundation/QZDirectoryUnit.h"
#include "platform/settings/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The two folder levels, company then product, used by every GetAppPathTemp test.
const QString company = "Velmora";
const QString product = "Redezirivu Domusterra";

// Returns the permission bits, including setuid, setgid and sticky, of the path itself, since
// lstat does not follow a link. Returns 0 when the path cannot be examined.
mode_t Mode(const QString &folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}
}

class QZDirectoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { dbg = new QZDebug; }

    void appPathIsTheProgramFolder()
    {
        // The app path is the program's folder with a trailing slash, and it matches what the test
        // environment and the settings report.
        QCOMPARE(QZDirectory::GetAppPath(), QCoreApplication::applicationDirPath() + "/");
        TestEnvironment environment;
        QCOMPARE(QZDirectory::GetAppPath(), environment.ProgramFolder());
        QCOMPARE(QZDirectory::GetAppPath(), Settings::ProgramFolder());
    }

    // TEMP wins over TMPDIR, an empty TEMP counts as unset, and a slash is added only when the
    // value lacks one.
    void systemTempPath_data()
    {
        QTest::addColumn<QByteArray>("temp");
        QTest::addColumn<QByteArray>("tmpdir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TEMP first") << QByteArray("/srv/temp") << QByteArray("/srv/tmpdir") << "/srv/temp/";
        QTest::newRow("slash not doubled") << QByteArray("/srv/temp/") << QByteArray() << "/srv/temp/";
        QTest::newRow("then TMPDIR") << QByteArray() << QByteArray("/srv/tmpdir") << "/srv/tmpdir/";
        QTest::newRow("empty TEMP is unset") << QByteArray("") << QByteArray("/srv/tmpdir") << "/srv/tmpdir/";
    }
    void systemTempPath()
    {
        QFETCH(QByteArray, temp);
        QFETCH(QByteArray, tmpdir);
        QFETCH(QString, expected);
        ScopedEnv tempVar("TEMP", temp);
        ScopedEnv tmpdirVar("TMPDIR", tmpdir);
        QCOMPARE(QZDirectory::GetSystemTempPath(), expected);
    }

    void systemTempPathFallsBackToTheSystems()
    {
        ScopedEnv tempVar("TEMP", QByteArray());
        ScopedEnv tmpdirVar("TMPDIR", QByteArray());
        // With neither variable set, the path falls back to Qt's temporary path plus a slash.
        QCOMPARE(QZDirectory::GetSystemTempPath(), QDir::tempPath() + "/");
    }

    // Both levels are created with mode 0700, open to the owner only.
    void appPathTempIsCreatedPrivate()
    {
        QTemporaryDir temp;
        ScopedEnv tempVar("TEMP", QFile::encodeName(temp.path()));
        const QString expected = temp.path() + "/" + company + "/" + product + "/";

        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), expected);
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(Mode(temp.path() + "/" + company), mode_t(0700));
        QCOMPARE(Mode(expected), mode_t(0700));
    }

    // A folder found open to others, at either level, is closed as a new one would be.
    void existingFolderIsMadePrivate_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::newRow("company folder readable by all") << company << 0755;
        QTest::newRow("product folder writable by all") << company + "/" + product << 0777;
        QTest::newRow("product folder readable by the group") << company + "/" + product << 0750;
    }
    // The chosen level is opened up before the call, and afterwards it must be 0700 again.
    void existingFolderIsMadePrivate()
    {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QTemporaryDir temp;
        ScopedEnv tempVar("TEMP", QFile::encodeName(temp.path()));
        const QString expected = temp.path() + "/" + company + "/" + product + "/";
        QVERIFY(QDir().mkpath(expected));
        const QString open = temp.path() + "/" + folder;
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), mode_t(mode)), 0);

        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), expected);
        QCOMPARE(Mode(open), mode_t(0700));
    }

    // A plain file where the company folder belongs makes the call return "0" and log one line
    // naming it.
    void fileInPlaceOfTheFolderIsRefused()
    {
        QTemporaryDir temp;
        ScopedEnv tempVar("TEMP", QFile::encodeName(temp.path()));
        const QString planted = temp.path() + "/" + company;
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        LogCapture log;
        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), QString("0"));
        QCOMPARE(log.Lines(),
                 QStringList{"QZDirectory::GetAppPathTemp -> \"" + planted + "/\" is not a folder."});
    }

    // When TEMP points below a folder that does not exist, the path is still returned, nothing is
    // created and nothing is logged.
    void failedCreationIsNotReported()
    {
        QTemporaryDir temp;
        const QString missing = temp.path() + "/missing";
        ScopedEnv tempVar("TEMP", QFile::encodeName(missing + "/deeper"));
        LogCapture log;
        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), missing + "/deeper/" + company + "/" + product + "/");
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(log.Lines().isEmpty());
    }

    // A folder that someone else could have put there is refused, at either level.
    void plantedLinkIsRefused_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::newRow("company folder") << company;
        QTest::newRow("product folder") << company + "/" + product;
    }
    // A symbolic link at either level is refused with "0" and one log line, and nothing is written
    // into the link's target.
    void plantedLinkIsRefused()
    {
        QFETCH(QString, linked);
        QTemporaryDir temp;
        QTemporaryDir elsewhere;
        ScopedEnv tempVar("TEMP", QFile::encodeName(temp.path()));
        // The link's parent is created first, so the product-level row has its company folder.
        QVERIFY(QDir().mkpath(QFileInfo(temp.path() + "/" + linked).path()));
        QVERIFY(QFile::link(elsewhere.path(), temp.path() + "/" + linked));

        LogCapture log;
        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), QString("0"));
        QCOMPARE(log.Lines(), QStringList{"QZDirectory::GetAppPathTemp -> \"" + temp.path() + "/" + linked
                                          + "/\" is a link, not a folder."});
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // Only the superuser can hand a folder to another owner. A folder owned by someone else is
    // refused and left empty.
    void foreignFolderIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser can give a folder to another user");
        QTemporaryDir temp;
        ScopedEnv tempVar("TEMP", QFile::encodeName(temp.path()));
        const QString planted = temp.path() + "/" + company;
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);

        LogCapture log;
        QCOMPARE(QZDirectory::GetAppPathTemp(company, product), QString("0"));
        QCOMPARE(log.Lines(),
                 QStringList{"QZDirectory::GetAppPathTemp -> \"" + planted + "/\" belongs to another user."});
        QVERIFY(QDir(planted).isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every test slot in the class.
QTEST_MAIN(QZDirectoryTest)
#include "QZDirectoryTest.moc"
