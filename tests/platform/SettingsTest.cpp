/*
 * Checks how Settings resolves each value: a built-in default, then the INI file named by
 * DOMUSTERRA_SETTINGS, then an environment variable where the setting has one, which wins over the
 * file. Before every test, init points that variable at a file in a temporary folder and gives
 * each override variable an empty value through ScopedEnv guards; cleanup releases them.
 * Data-driven tests carry each getter as a std::function, so one test body serves every setting.
 * Ports and the statement timeout are also checked for their fallbacks on unreadable or
 * out-of-range text, and the program folder for its trailing slash.
 */
#include "platform/settings/Settings.h"
#include "tests/support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using Reader = std::function<QString()>;
// Registers the function type with Qt's metatype system, which QTest data columns need before they
// can hold readers.
Q_DECLARE_METATYPE(Reader)

namespace
{
// Each environment variable that can override a file value; init sets each one empty under a
// ScopedEnv, so the caller's environment cannot decide the results.
const char *const overridden[] = {"DOMUSTERRA_DB_USER", "DOMUSTERRA_DB_PASSWORD", "DOMUSTERRA_DB_PORT",
                                  "DOMUSTERRA_DB_NAME", "DOMUSTERRA_REGISTRY_ROOT", "DOMUSTERRA_PROGRAM_DIR",
                                  "DOMUSTERRA_DB_COMMAND_TIMEOUT"};
}

// Every test reads a settings file of its own, with no override in the environment.
class SettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The guards live from init to cleanup; popping from the back releases them in reverse order
    // of setting.
    std::vector<std::unique_ptr<ScopedEnv>> environment;

    // The same path serves every test, because dir lives as long as the test object; init
    // therefore deletes the file first.
    QString FilePath() const { return dir.path() + "/settings.ini"; }
    void Set(const QString &key, const QVariant &value) const
    {
        // QSettings writes the value out when it is destroyed at the end of this function, so
        // Settings reads it straight after Set returns.
        QSettings settings(FilePath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

private Q_SLOTS:
    void init()
    {
        // Removes the values a previous test wrote, so each test starts with no file and sees only
        // defaults.
        QFile::remove(FilePath());
        environment.push_back(std::make_unique<ScopedEnv>("DOMUSTERRA_SETTINGS", QFile::encodeName(FilePath())));
        for (const char *name : overridden)
            environment.push_back(std::make_unique<ScopedEnv>(name, QByteArray()));
    }
    void cleanup()
    {
        while (!environment.empty())
            environment.pop_back();
    }

    void filePath()
    {
        QCOMPARE(Settings::FilePath(), FilePath());
        // With the variable emptied, the path falls back to an INI file under the home folder's
        // .config folder.
        ScopedEnv unset("DOMUSTERRA_SETTINGS", QByteArray());
        QCOMPARE(Settings::FilePath(), QDir::homePath() + "/.config/Velmora/Redezirivu Domusterra.ini");
    }

    void defaults_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user") << Reader(Settings::DatabaseUser) << "";
        QTest::newRow("password") << Reader(Settings::DatabasePassword) << "";
        // Numeric getters are wrapped in lambdas that format the number, so every row's reader
        // yields a QString to compare.
        QTest::newRow("port") << Reader([] { return QString::number(Settings::DatabasePort()); }) << "13306";
        QTest::newRow("database") << Reader(Settings::DatabaseName) << "domusterra";
        QTest::newRow("registry") << Reader(Settings::RegistryRoot) << QDir::homePath() + "/.config/Velmora/registry";
        QTest::newRow("admin password") << Reader(Settings::AdminPassword) << "";
        QTest::newRow("url base") << Reader(Settings::UrlBase) << "http://www.redezirivu.example";
        QTest::newRow("mailbox") << Reader(Settings::MailMailbox) << "office@redezirivu.example";
        QTest::newRow("mail domain") << Reader(Settings::MailDomain) << "redezirivu.example";
        QTest::newRow("helo") << Reader(Settings::MailHelo) << "mail.redezirivu.example";
        QTest::newRow("smtp host") << Reader(Settings::SmtpHost) << "";
        QTest::newRow("smtp port") << Reader([] { return QString::number(Settings::SmtpPort()); }) << "25";
        QTest::newRow("about site") << Reader(Settings::AboutSite) << "http://www.redezirivu.example";
        QTest::newRow("about mailbox 1") << Reader(Settings::AboutMailbox1) << "mailto:office@redezirivu.example";
        QTest::newRow("about mailbox 2") << Reader(Settings::AboutMailbox2) << "mailto:support@redezirivu.example";
        // The default program folder is the executable's folder with a slash appended.
        QTest::newRow("program folder") << Reader(Settings::ProgramFolder)
                                        << QCoreApplication::applicationDirPath() + "/";
    }
    void defaults()
    {
        QFETCH(Reader, read);
        QFETCH(QString, expected);
        QCOMPARE(read(), expected);
    }

    // A value of the file is read; where an environment variable exists, it wins.
    void fileAndEnvironment_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileValue");
        QTest::addColumn<QByteArray>("envName");
        QTest::addColumn<QString>("envValue");
        const auto port = [] { return QString::number(Settings::DatabasePort()); };
        QTest::newRow("user") << Reader(Settings::DatabaseUser) << "database/user" << "fileuser"
                              << QByteArray("DOMUSTERRA_DB_USER") << "envuser1";
        QTest::newRow("password") << Reader(Settings::DatabasePassword) << "database/password" << "filesecret"
                                  << QByteArray("DOMUSTERRA_DB_PASSWORD") << "envsecret1";
        QTest::newRow("port") << Reader(port) << "database/port" << "3307" << QByteArray("DOMUSTERRA_DB_PORT")
                              << "3308";
        QTest::newRow("database") << Reader(Settings::DatabaseName) << "database/name" << "dttest_file"
                                  << QByteArray("DOMUSTERRA_DB_NAME") << "dttest_env";
        QTest::newRow("registry") << Reader(Settings::RegistryRoot) << "registry/root" << "/srv/file-registry"
                                  << QByteArray("DOMUSTERRA_REGISTRY_ROOT") << "/srv/env-registry";
        // An empty envName marks a setting with no environment override; the test body stops after
        // checking the file value.
        QTest::newRow("smtp host") << Reader(Settings::SmtpHost) << "mail/smtp_host" << "127.0.0.1" << QByteArray()
                                   << "";
        QTest::newRow("about site") << Reader(Settings::AboutSite) << "about/site" << "http://www.agency.example"
                                    << QByteArray() << "";
    }
    void fileAndEnvironment()
    {
        QFETCH(Reader, read);
        QFETCH(QString, key);
        QFETCH(QString, fileValue);
        QFETCH(QByteArray, envName);
        QFETCH(QString, envValue);
        Set(key, fileValue);
        QCOMPARE(read(), fileValue);
        if (envName.isEmpty())
            return;
        // Set while the file still holds fileValue, so reading envValue proves the environment
        // wins over the file.
        ScopedEnv override(envName.constData(), envValue.toUtf8());
        QCOMPARE(read(), envValue);
    }

    void unreadablePortTakesTheDefault_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("letters") << "port";
        QTest::newRow("empty") << "";
        // Too large for an int, so it falls back to the default just as the letters and empty rows
        // do.
        QTest::newRow("too large") << "99999999999";
    }
    void unreadablePortTakesTheDefault()
    {
        QFETCH(QString, value);
        Set("database/port", value);
        QCOMPARE(Settings::DatabasePort(), 13306);
        // The same unreadable text is put under the SMTP port, whose default is 25 rather than
        // 13306.
        Set("mail/smtp_port", value);
        QCOMPARE(Settings::SmtpPort(), 25);
    }

    // The statement timeout takes whole seconds from 2 to 3600; any other value is told, with the
    // value used instead: the nearest bound for a number out of range, else the default.
    void commandTimeout_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("used");
        QTest::addColumn<bool>("told");
        // A null QString stands for a setting that is absent: the default 10 applies and no
        // problem is reported.
        QTest::newRow("not set") << QString() << 10 << false;
        QTest::newRow("the least") << "2" << 2 << false;
        // Blanks around a number are trimmed; the message below also quotes the trimmed text.
        QTest::newRow("with blanks") << " 30 " << 30 << false;
        QTest::newRow("the most") << "3600" << 3600 << false;
        // Numbers below the least are clamped to 2 and reported; "99999" is likewise clamped to
        // 3600.
        QTest::newRow("zero") << "0" << 2 << true;
        QTest::newRow("one") << "1" << 2 << true;
        QTest::newRow("negative") << "-3" << 2 << true;
        QTest::newRow("too long") << "99999" << 3600 << true;
        // A number past any int is treated as unreadable and takes the default 10, not the upper
        // bound.
        QTest::newRow("past any int") << "99999999999999999999" << 10 << true;
        QTest::newRow("a word") << "abc" << 10 << true;
        QTest::newRow("a fraction") << "2.5" << 10 << true;
    }

    void commandTimeout()
    {
        QFETCH(QString, given);
        QFETCH(int, used);
        QFETCH(bool, told);
        // Each row is checked twice: once with the value written to the file and once with it in
        // the environment variable.
        for (const bool fromEnvironment : {false, true}) {
            // Removes the file written by the first pass, so the environment pass finds no file
            // value.
            QFile::remove(FilePath());
            std::unique_ptr<ScopedEnv> env;
            if (fromEnvironment)
                env = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_COMMAND_TIMEOUT", given.toUtf8());
            else if (!given.isNull())
                Set("database/command_timeout", given);
            // The not-set row is checked only through the file, where it is simply never written.
            if (fromEnvironment && given.isNull())
                continue;
            const Settings::CommandTimeout setting = Settings::DatabaseCommandTimeoutSetting();
            QCOMPARE(setting.seconds, used);
            // The plain getter must agree with the seconds of the full setting.
            QCOMPARE(Settings::DatabaseCommandTimeout(), used);
            // The message names the source of the value: the variable itself, or the key followed
            // by the file's path.
            const QString where = fromEnvironment ? QString("DOMUSTERRA_DB_COMMAND_TIMEOUT")
                                                  : "database/command_timeout in " + FilePath();
            // For the "zero" row read from the file, the expected text is:
            // database/command_timeout in <path> is "0", which is no whole number of seconds from
            // 2 to 3600; 2 is used instead.
            QCOMPARE(setting.problem, told ? QString("%1 is \"%2\", which is no whole number of seconds from 2 to "
                                                     "3600; %3 is used instead.")
                                                 .arg(where, given.trimmed())
                                                 .arg(used)
                                           : QString());
        }
    }

    void programFolderEndsInSlash()
    {
        ScopedEnv folder("DOMUSTERRA_PROGRAM_DIR", "/opt/domusterra");
        // A folder given without a trailing slash gets one appended.
        QCOMPARE(Settings::ProgramFolder(), QString("/opt/domusterra/"));
        // A second guard on the same variable replaces the first value; a slash already there is
        // kept and not doubled.
        ScopedEnv withSlash("DOMUSTERRA_PROGRAM_DIR", "/opt/domusterra/");
        QCOMPARE(Settings::ProgramFolder(), QString("/opt/domusterra/"));
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
