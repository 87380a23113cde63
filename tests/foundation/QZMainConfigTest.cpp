/*
 * Tests QZMainConfig: the defaults set by its constructor, creating and reading the XML
 * configuration file in the program folder, the registry check that starts the setup tool on first
 * start, the table of worker-thread slots, options read from a MySQL table, and the helpers for
 * the temp folder, the OS type and the online help. init builds a fresh TestEnvironment before
 * each test and cleanup destroys it, so every test starts with a new program folder for
 * ConfigPath, WriteConfig and ReadConfig to work in. Outside effects are observed through fixtures
 * created before the call under test: LogCapture for log lines, RecordingLauncher and
 * StandInOpener for launched programs, ScriptedPrompt for messages shown to the user, TestRegistry
 * for stored values and ScopedEnv for environment variables.
 */
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/registry/RegistryKey.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/StandInOpener.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace
{
// Name and details of each row, by name.
QStringList OptionsText(const QList<QZOptionRow> &rows)
{
    // varValue is left out here and checked on its own. A NULL details column prints as nothing,
    // giving "version|".
    QStringList lines;
    for (const QZOptionRow &row : rows)
        lines.append(row.varName + "|" + row.details);
    // Sorting makes the comparison ignore the order in which the database returns rows.
    lines.sort();
    return lines;
}
}

class QZMainConfigTest : public QObject
{
    Q_OBJECT

private:
    // Lives from init to cleanup, so it covers exactly one test function or one data row.
    std::unique_ptr<TestEnvironment> environment;

    // Must name the same file as config.configFilePath, which fieldsAfterConstruction checks.
    QString ConfigPath() const { return environment->ProgramFolder() + "Domusterra.config.XML"; }

    // Truncate matters when a shorter document replaces a longer one, as in
    // unreadableFilesKeepTheRows. A failed QVERIFY returns only from this helper.
    void WriteConfig(const QByteArray &bytes) const
    {
        QFile file(ConfigPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray ReadConfig() const
    {
        QFile file(ConfigPath());
        // A missing file reads as an empty array rather than an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // dbg is global, so it is created only if nothing has set it yet.
        if (!dbg)
            dbg = new QZDebug;
    }

    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    // Nothing is called except the constructor. currentUserRank is only required to be non-zero.
    void fieldsAfterConstruction()
    {
        const QZMainConfig config;
        const QString folder = environment->ProgramFolder();
        QCOMPARE(config.rootUserId, 1);
        QCOMPARE(config.maxImageFileSize, 524288);
        QCOMPARE(config.maxAttachedFileSize, 3145728);
        QCOMPARE(config.dateFormat, QString("dd MMMM yyyy"));
        QCOMPARE(config.sqlDateFormat, QString("yyyy-MM-dd"));
        QCOMPARE(config.currentUserId, 0);
        QCOMPARE(config.currentParentId, 0);
        QVERIFY(config.currentUserRank != 0);
        QVERIFY(config.currentUserName.isEmpty() && config.currentUserPath.isEmpty());
        QVERIFY(config.configRows.isEmpty() && config.optionRows.isEmpty());
        QVERIFY(!config.exitApplication && !config.connectionFailed);
        QCOMPARE(config.configFilePath, folder + "Domusterra.config.XML");
        QCOMPARE(config.noImagePath, folder + "no_image.gif");
        QCOMPARE(config.companyName, QString("Velmora"));
        QCOMPARE(config.productName, QString("Redezirivu Domusterra"));
        QCOMPARE(config.setupToolFile, QString("Schemator"));
        QCOMPARE(QStringList({config.verbEdit, config.verbOpen, config.verbPrint}), QStringList({"edit", "open", "print"}));
        QCOMPARE(config.osWindowsNT, QString("Windows_NT"));
        QCOMPARE(config.onlineHelpFile, QString("OnlineHelp.html"));
        QCOMPARE(config.databaseName, QString("domusterra"));
        const QStringList tables = {config.tableCategories, config.tableContacts, config.tableContracts,
                                    config.tableCountries, config.tableCurrency, config.tableEquations,
                                    config.tableOptions, config.tableOwnerDetails, config.tableProductDetails,
                                    config.tableProductImages, config.tableProducts, config.tableTax,
                                    config.tableTransContracts, config.tableTransOwnerDetails,
                                    config.tableTransProductDetails, config.tableTransProductImages,
                                    config.tableTransTax, config.tableTransactions, config.tableUsers,
                                    config.tableUsstates};
        QCOMPARE(tables, QStringList({"categories", "contacts", "contracts", "countries", "currency", "equations",
                                      "options", "owner_details", "product_details", "product_images", "products",
                                      "tax", "trans_contracts", "trans_owner_details", "trans_product_details",
                                      "trans_product_images", "trans_tax", "transactions", "users", "usstates"}));
        // contractThreads gets one slot per thread count, 1000 of them, all of which
        // GetContractIndex searches.
        QCOMPARE(config.contractThreadCount, 1000);
        QCOMPARE(config.contractThreads.size(), 1000);
    }

    void aFreshFolderGetsTheTemplate()
    {
        QVERIFY(!QFile::exists(ConfigPath()));
        QZMainConfig config;
        // Construction alone has already written the template, before any other call.
        QCOMPARE(ReadConfig(), ConfigDocument::TemplateText());
        QVERIFY(config.InitUserConfigArray());
        // The template yields three rows, with ServerHost and Username both empty.
        QCOMPARE(config.configRows.size(), 3);
        QCOMPARE(config.GetUserConfigAttr1("ServerHost"), QString());
        QCOMPARE(config.GetUserConfigAttr1("Username"), QString());
    }

    void aFileRemovedAfterStartIsWrittenAgainOnRead()
    {
        QZMainConfig config;
        // The file is removed after construction; InitUserConfigArray writes the template again
        // before reading it.
        QVERIFY(QFile::remove(ConfigPath()));
        QVERIFY(config.InitUserConfigArray());
        QCOMPARE(ReadConfig(), ConfigDocument::TemplateText());
    }

    void anExistingFileIsNeverRewritten()
    {
        const QByteArray own = "<root><Username attr1=\"anna\" attr2=\"true\"/></root>";
        WriteConfig(own);
        QZMainConfig config;
        // CreateConfigFile reports success even though it writes nothing over the existing file.
        QVERIFY(config.CreateConfigFile());
        QVERIFY(config.InitUserConfigArray());
        QCOMPARE(ReadConfig(), own);
        // ServerHost is absent from this file, and an absent element reads as an empty string.
        QCOMPARE(config.GetUserConfigAttr1("ServerHost"), QString());
        QCOMPARE(config.GetUserConfigAttr1("Username"), QString("anna"));
    }

    void aFolderThatCannotTakeTheFileFailsTheStart()
    {
        // Without its folder the file cannot be created. Both calls then return false.
        QVERIFY(QDir(environment->ProgramFolder()).removeRecursively());
        QZMainConfig config;
        QVERIFY(!config.CreateConfigFile());
        QVERIFY(!config.InitUserConfigArray());
    }

    void serverAddress_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("address");
        QTest::newRow("attributes by position")
            << QByteArray("<root><ServerHost attr2=\"10.0.0.2\" attr1=\"10.0.0.1\"/></root>") << "10.0.0.2";
        QTest::newRow("letter case differs") << QByteArray("<root><serverhost attr1=\"10.0.0.1\" attr2=\"\"/></root>") << "";
        QTest::newRow("later element wins")
            << QByteArray("<root><ServerHost attr1=\"10.0.0.1\" attr2=\"\"/><Username attr1=\"\" attr2=\"\"/>"
                          "<ServerHost attr1=\"10.0.0.3\" attr2=\"\"/></root>")
            << "10.0.0.3";
        QTest::newRow("blanks kept") << QByteArray("<root><ServerHost attr1=\" 10.0.0.1 \" attr2=\"\"/></root>") << " 10.0.0.1 ";
    }

    void serverAddress()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, address);
        WriteConfig(xml);
        QZMainConfig config;
        QVERIFY(config.InitUserConfigArray());
        QCOMPARE(config.GetUserConfigAttr1("ServerHost"), address);
    }

    // A parse error logs the parser's own message after "EDOMParseError ->". A comment, a text
    // node or an element with one attribute instead of two is logged under "Exception ->".
    void unreadableFilesKeepTheRows_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("log");
        QTest::newRow("not well-formed") << QByteArray("<root><ServerHost attr1=\"x\" attr2=\"\"></root>")
                                         << "QZMainConfig::InitUserConfigArray :: EDOMParseError -> Opening and ending tag mismatch.";
        QTest::newRow("comment") << QByteArray("<root><!-- x --></root>") << "QZMainConfig::InitUserConfigArray :: Exception -> ";
        QTest::newRow("text") << QByteArray("<root>x</root>") << "QZMainConfig::InitUserConfigArray :: Exception -> ";
        QTest::newRow("one attribute") << QByteArray("<root><ServerHost attr1=\"x\"/></root>")
                                       << "QZMainConfig::InitUserConfigArray :: Exception -> ";
    }

    void unreadableFilesKeepTheRows()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, log);
        // A good file is loaded first, so there are rows that the failed read below must keep.
        WriteConfig("<root><ServerHost attr1=\"10.1.1.1\" attr2=\"\"/></root>");
        QZMainConfig config;
        QVERIFY(config.InitUserConfigArray());

        WriteConfig(xml);
        const LogCapture capture;
        QVERIFY(!config.InitUserConfigArray());
        QCOMPARE(config.GetUserConfigAttr1("ServerHost"), QString("10.1.1.1"));
        QCOMPARE(capture.Lines().size(), 1);
        QVERIFY2(capture.Lines().first().startsWith(log), qPrintable(capture.Lines().first()));
    }

    // The setup tool starts only when the key is missing or the value is 0. A missing value or a
    // value that is not an integer is logged and counts as not a first start. A read-only key
    // gives the same result as a writable one.
    void firstStart_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: no key at all
        QTest::addColumn<QString>("name");      // of the value stored
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("setupStarted");
        QTest::addColumn<QString>("log");
        QTest::newRow("key missing") << QVariant() << "" << false << true << "";
        QTest::newRow("value 0") << QVariant(0) << "FirstStart" << false << true << "";
        QTest::newRow("value 1") << QVariant(1) << "FirstStart" << false << false << "";
        QTest::newRow("value 2") << QVariant(2) << "FirstStart" << false << false << "";
        QTest::newRow("value missing") << QVariant(1) << "Other" << false << false
                                       << "QZMainConfig::FirstStart -> The value 'FirstStart' does not exist.";
        QTest::newRow("value not an integer") << QVariant("done") << "FirstStart" << false << false
                                              << "QZMainConfig::FirstStart -> The value 'FirstStart' is not an integer.";
        QTest::newRow("read-only key, value 1") << QVariant(1) << "FirstStart" << true << false << "";
        QTest::newRow("read-only key, value 0") << QVariant(0) << "FirstStart" << true << true << "";
    }

    void firstStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QFETCH(bool, setupStarted);
        QFETCH(QString, log);
        // An invalid QVariant leaves the registry with no key at all.
        if (stored.isValid())
            TestRegistry::Store(name, stored);
        if (readOnly)
            TestRegistry::SetReadOnly(true);

        QZMainConfig config;
        // The launcher must exist before FirstStart so it records the request to start the setup
        // tool in the program folder.
        const RecordingLauncher launcher;
        const LogCapture capture;
        bool result = false;
        {
            // The OrdinaryUser lives only inside this block, so it has ended before
            // SetReadOnly(false) runs.
            std::optional<OrdinaryUser> user;
            if (readOnly)
                user.emplace(environment->Root());
            result = config.FirstStart();
        }
        if (readOnly)
            TestRegistry::SetReadOnly(false);

        QCOMPARE(result, setupStarted);
        // exitApplication is set exactly when the setup tool is started.
        QCOMPARE(config.exitApplication, setupStarted);
        QCOMPARE(launcher.Requests(),
                 setupStarted ? QStringList("start " + environment->ProgramFolder() + "Schemator") : QStringList());
        QCOMPARE(capture.Lines(), log.isEmpty() ? QStringList() : QStringList(log));
    }

    void workerSlots()
    {
        QZMainConfig config;
        // GetContractIndex returns the first null slot. With slots 0 and 2 taken it returns 1, and
        // with all 1000 taken it returns -1.
        QCOMPARE(config.GetContractIndex(), 0);
        QThread worker;
        config.contractThreads[0] = &worker;
        config.contractThreads[2] = &worker;
        QCOMPARE(config.GetContractIndex(), 1);
        config.contractThreads.fill(&worker);
        QCOMPARE(config.GetContractIndex(), -1);
        // InitContractThreads frees the slots again, so slot 0 is free once more.
        config.InitContractThreads();
        QCOMPARE(config.GetContractIndex(), 0);
    }

    void options()
    {
        // The options table as the setup tool creates it. (The schema fixture cannot serve here:
        // it brings the setup tool's own database class, whose name this program's shares.)
        const ScratchDatabase scratch;
        // var_name is unique, so each option name appears at most once.
        scratch.Exec("CREATE TABLE options ("
                     " id int(10) unsigned NOT NULL auto_increment,"
                     " active tinyint(1) NOT NULL default '1',"
                     " var_name varchar(64) NOT NULL,"
                     " var_value varchar(256) NOT NULL,"
                     " details varchar(256) default NULL,"
                     " PRIMARY KEY (id), UNIQUE KEY Index_1 (var_name)"
                     ") ENGINE=MyISAM DEFAULT CHARSET=latin1");
        scratch.Exec("INSERT INTO options (active, var_name, var_value, details) VALUES"
                     " (1, 'version', '20070926', NULL),"
                     " (1, 'url_base', 'http://www.redezirivu.example/', 'Base URL for general purpose.'),"
                     " (0, 'interval_ads_popup_window', '3600000', 'The interval')");
        // db is global. It is deleted and set back to null at the end so that no later code sees
        // the freed object.
        db = new QZDatabase;
        QVERIFY(db->MySqlConnect("127.0.0.1"));
        QVERIFY(db->SelectDatabase(scratch.Name()));

        QZMainConfig config;
        // Only active rows are loaded, so interval_ads_popup_window (active 0) is left out.
        config.InitOptions();
        const QStringList loaded = {"url_base|Base URL for general purpose.", "version|"};
        QCOMPARE(OptionsText(config.optionRows), loaded);
        const auto version = std::find_if(config.optionRows.cbegin(), config.optionRows.cend(),
                                          [](const QZOptionRow &row) { return row.varName == "version"; });
        // find_if cannot return the end iterator here, because loaded already showed a "version"
        // row.
        QCOMPARE(version->varValue, QString("20070926"));

        // No active row: the rows already loaded stay.
        scratch.Exec("UPDATE options SET active=0");
        config.InitOptions();
        QCOMPARE(OptionsText(config.optionRows), loaded);

        // The latest read replaces the earlier rows, as many as it read.
        scratch.Exec("UPDATE options SET active=1 WHERE var_name='interval_ads_popup_window'");
        config.InitOptions();
        const QStringList latest = {"interval_ads_popup_window|The interval"};
        QCOMPARE(OptionsText(config.optionRows), latest);

        // With the table gone the query fails: the rows from the last good read stay, and exactly
        // one line is logged.
        scratch.Exec("DROP TABLE options");
        const LogCapture capture;
        config.InitOptions();
        QCOMPARE(OptionsText(config.optionRows), latest);
        QCOMPARE(capture.Lines().size(), 1);
        QVERIFY(capture.Lines().first().startsWith("QZMainConfig::InitOptions -> "));

        db->MySqlCloseConnection();
        delete db;
        db = nullptr;
    }

    void temporaryFolder()
    {
        // GetTempFolder builds its path under TEMP from the company and product folders and
        // creates that folder.
        const ScopedEnv temp("TEMP", environment->Root().toLocal8Bit());
        QZMainConfig config;
        const QString folder = config.GetTempFolder();
        QCOMPARE(folder, environment->Root() + "Velmora/Redezirivu Domusterra/");
        QVERIFY(QDir(folder).exists());
    }

    void osType()
    {
        QZMainConfig config;
        {
            const ScopedEnv os("OS", "Windows_NT");
            // The inner block ends the first ScopedEnv before the second one sets the same
            // variable.
            QCOMPARE(config.GetOSType(), config.osWindowsNT);
        }
        const ScopedEnv os("OS", QByteArray());
        // Any value of OS other than osWindowsNT, here an empty one, gives an empty string.
        QCOMPARE(config.GetOSType(), QString());
    }

    void onlineHelpIsOpenedOnTheDesktop_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("nothing to open it with") << false;
    }

    void onlineHelpIsOpenedOnTheDesktop()
    {
        QFETCH(bool, opens);
        QZMainConfig config;
        using Answer = RecordingLauncher::Answer;
        // The launcher's answer decides whether opening succeeds. The user is told where the page
        // is only when opening fails.
        const RecordingLauncher launcher(opens ? Answer::Succeeds : Answer::Fails);
        const ScriptedPrompt prompt;
        config.OpenOnlineHelp();
        const QString page = environment->ProgramFolder() + "OnlineHelp.html";
        QCOMPARE(launcher.Requests(), QStringList("open " + page));
        const QStringList told{"Unable to open the online help.\nYou can open it from the file:\n" + page};
        QCOMPARE(prompt.Texts(), opens ? QStringList() : told);
    }

    // The desktop's own launcher with a stand-in opener that finds no program (as xdg-open does
    // on a desktop without a browser): the user is told where the page is.
    void onlineHelpThatNoProgramOpensIsTold()
    {
        const StandInOpener opener("exit 3\n");
        QVERIFY(opener.Ready());
        const ScriptedPrompt prompt;
        // A temporary QZMainConfig is enough, because OpenOnlineHelp needs no state set
        // beforehand.
        QZMainConfig().OpenOnlineHelp();
        const QString page = environment->ProgramFolder() + "OnlineHelp.html";
        QCOMPARE(opener.Targets(), QStringList("1:" + page));
        QCOMPARE(prompt.Texts(), QStringList{"Unable to open the online help.\nYou can open it from the file:\n" + page});
    }
};

// QTEST_MAIN runs the slots above in the order they are declared.
QTEST_MAIN(QZMainConfigTest)
#include "QZMainConfigTest.moc"
