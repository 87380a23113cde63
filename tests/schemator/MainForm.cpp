#include "platform/registry/RegistryKey.h"
#include "schemator/QZDomusterraUnit.h"
#include "tests/schemator/ToolWorld.h"
#include "tests/support/DecoyListener.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RunningCopies.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace Schemator;

namespace
{
const QString unreachable = "Unable to connect to database.\n\nPlease set the server HOST.";
const int buildTimeout = 120000;

// The window at one step of the progress bar: which of the four boxes carry the tick
// ("x" ticked, "-" empty), the three lines of the build and whether Finish can be clicked.
struct Step
{
    int value;
    QString ticks;
    QString database;
    QString selection;
    QString tables;
    bool finish = false;
};

QString Ticks(const TMainForm &form)
{
    QString ticks;
    for (const QLabel *image : {form.Image1, form.Image2, form.Image3, form.Image4})
        ticks += Ticked(image, form.Image5) ? 'x' : '-';
    return ticks;
}

// Records the window at every step of the progress bar, as the GUI thread shows it.
QList<Step> *RecordSteps(TMainForm &form)
{
    auto *steps = new QList<Step>;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, form.ProgressBar1, [&form, steps](int value) {
        if (value > 0)
            *steps << Step{value, Ticks(form), form.Label3->text(), form.Label4->text(), form.Label5->text(),
                           form.BitBtn1->isEnabled()};
    });
    QObject::connect(form.ProgressBar1, &QObject::destroyed, [steps] { delete steps; });
    return steps;
}

// A registry root below a regular file: no key can be made there, whoever runs the test.
QByteArray RootUnderFile(const TestEnvironment &env)
{
    QFile file(env.Root() + "plain-file");
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return QFile::encodeName(file.fileName() + "/registry");
}

// The run's worker has ended and gone.
bool WorkerGone(const TMainForm &form)
{
    return form.findChildren<QThread *>().isEmpty();
}

// Answers like ScriptedPrompt, noting where and when each question was asked.
class WatchingPrompt : public ScriptedPrompt
{
public:
    explicit WatchingPrompt(const TMainForm &mainForm) : form(mainForm) {}

    Prompt::Reply Respond(const Prompt::Request &request) override
    {
        onGuiThread << (QThread::currentThread() == QCoreApplication::instance()->thread());
        tablesLine << form.Label5->text();
        return ScriptedPrompt::Respond(request);
    }

    QList<bool> onGuiThread;
    QStringList tablesLine;

private:
    const TMainForm &form;
};

// Answers like ScriptedPrompt, after trying to close the window the way the window manager
// does, while the worker waits for the answer.
class ClosingPrompt : public ScriptedPrompt
{
public:
    explicit ClosingPrompt(TMainForm &mainForm) : form(mainForm) {}

    Prompt::Reply Respond(const Prompt::Request &request) override
    {
        closed << form.windowHandle()->close();
        visibleAfter << form.isVisible();
        return ScriptedPrompt::Respond(request);
    }

    QList<bool> closed;
    QList<bool> visibleAfter;

private:
    TMainForm &form;
};
}

class MainFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void looksAsDesigned()
    {
        ToolWorld<> world;
        TMainForm form({});
        QCOMPARE(form.windowTitle(), QString("Schemator"));
        // Drawn at 413 x 167, wider where the desktop's font needs it; never resizable.
        QVERIFY(form.width() >= 413 && form.height() >= 167);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.Label1->text(), QString("Please do not close this program until will finish."));
        QCOMPARE(form.Label2->text(), QString("Connecting to the server"));
        QCOMPARE(form.Label3->text(), QString("Checking database"));
        QCOMPARE(form.Label4->text(), QString("Selecting database"));
        QCOMPARE(form.Label5->text(), QString("Action on tables 0/0"));
        QCOMPARE(form.BitBtn1->text(), QString("Finish"));
        QVERIFY(!form.BitBtn1->isEnabled());
        QVERIFY(form.serverHost.isEmpty());
        for (const QLabel *image : {form.Image1, form.Image2, form.Image3, form.Image4, form.Image5}) {
            QCOMPARE(image->pixmap().size(), QSize(12, 12));
            QCOMPARE(form.findChild<QLabel *>(image->objectName()), image);
        }
        QCOMPARE(Ticks(form), QString("----"));
        QVERIFY(form.Image5->isHidden());
        QVERIFY(form.Image5->pixmap().toImage() != form.Image1->pixmap().toImage());
    }

    void singleInstance()
    {
        ToolWorld<> world;
        QVERIFY(!TMainForm({}).AnotherInstanceRuns());
        RunningCopies other(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), 1);
        QVERIFY(other.Started());
        QVERIFY(TMainForm({}).AnotherInstanceRuns());
    }

    // The key is made when missing, so that the main program does not hand back to the
    // tool for ever; a key that may not be written, or a root where no key can be made, is
    // left alone and reported to the caller.
    void setFirstStartFlag_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("rootUnderFile");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("key missing") << QVariant() << false << false << true << std::optional<int>(1);
        QTest::newRow("0") << QVariant(0) << false << false << true << std::optional<int>(1);
        QTest::newRow("not an integer") << QVariant("yes") << false << false << true << std::optional<int>(1);
        QTest::newRow("read-only key") << QVariant(0) << true << false << false << std::optional<int>(0);
        QTest::newRow("root under a file") << QVariant() << false << true << false << std::optional<int>();
    }
    void setFirstStartFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, readOnly);
        QFETCH(bool, rootUnderFile);
        QFETCH(bool, recorded);
        QFETCH(std::optional<int>, expected);
        ToolWorld<> world;
        if (stored.isValid())
            TestRegistry::Store(ProgramKey::FirstStart, stored);
        if (readOnly)
            TestRegistry::SetReadOnly(true);
        std::optional<ScopedEnv> root;
        if (rootUnderFile)
            root.emplace("DOMUSTERRA_REGISTRY_ROOT", RootUnderFile(world.env));
        {
            std::optional<OrdinaryUser> user;
            if (readOnly)
                user.emplace(world.env.Root());
            QCOMPARE(TMainForm::SetFirstStartFlag(), recorded);
        }
        if (readOnly)
            TestRegistry::SetReadOnly(false);
        QCOMPARE(ToolWorld<>::FirstStart(), expected);
    }

    // The last ServerHost child of the root, its first attribute by position; the file is
    // neither created nor changed.
    void readServerHost_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        const QByteArray head = "<?xml version=\"1.0\"?>\n<root>";
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("address") << head + "<ServerHost attr1=\"10.0.0.1\" attr2=\"\"/></root>" << "10.0.0.1";
        QTest::newRow("blanks kept") << head + "<ServerHost attr1=\"  10.0.0.1 \" attr2=\"\"/></root>" << "  10.0.0.1 ";
        QTest::newRow("last of two") << head + "<ServerHost attr1=\"1.1.1.1\" attr2=\"\"/>"
                                               "<ServerHost attr1=\"2.2.2.2\" attr2=\"\"/></root>"
                                     << "2.2.2.2";
        QTest::newRow("attr2 first") << head + "<ServerHost attr2=\"3.3.3.3\" attr1=\"4.4.4.4\"/></root>" << "3.3.3.3";
        QTest::newRow("letter case") << head + "<serverhost attr1=\"5.5.5.5\" attr2=\"\"/></root>" << "";
        QTest::newRow("nested deeper") << head + "<group><ServerHost attr1=\"6.6.6.6\" attr2=\"\"/></group></root>" << "";
        QTest::newRow("with a prefix") << head + "<x:ServerHost xmlns:x=\"urn:x\" attr1=\"7.7.7.7\"/></root>" << "urn:x";
        QTest::newRow("not well-formed") << head + "<ServerHost attr1=\"8.8.8.8\"" << "";
    }
    void readServerHost()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        ToolWorld<> world;
        if (!file.isNull())
            world.WriteConfig(file);
        TMainForm form({});
        form.ReadServerHost();
        QCOMPARE(form.serverHost, expected);
        QCOMPARE(world.Config(), file);
        QCOMPARE(QFileInfo::exists(world.ConfigPath()), !file.isNull());
    }

    void noAddressOpensTheDialog_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("blanks only") << QByteArray("<?xml version=\"1.0\"?>\n<root><ServerHost attr1=\"   \" attr2=\"\"/></root>");
        QTest::newRow("no ServerHost") << QByteArray("<?xml version=\"1.0\"?>\n<root><Username attr1=\"\" attr2=\"\"/></root>");
    }
    void noAddressOpensTheDialog()
    {
        QFETCH(QByteArray, file);
        AskingTool tool(file);
        const TMainForm &form = tool.form;
        QCOMPARE(form.Label2->text(), QString("No HOST available."));
        QVERIFY(tool.world.prompt.Texts().isEmpty());
        QVERIFY(form.SchemaBuilder());
        QVERIFY(!form.SchemaBuilder()->Database());
        QVERIFY(!form.BitBtn1->isEnabled());
        QCOMPARE(form.ProgressBar1->maximum(), 24);
        QCOMPARE(form.ProgressBar1->value(), 0);
        QCOMPARE(Ticks(form), QString("----"));
    }

    // A failed connection says so, in the window and in a message, and the dialog opens; a
    // good address saved there connects and the build runs.
    void unreachableThenSaved_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("unreachable") << "127.0.0.2";
        QTest::newRow("blanks around") << "  127.0.0.2 ";
    }
    void unreachableThenSaved()
    {
        QFETCH(QString, stored);
        ToolWorld<> world;
        world.env.CopyShippedFile("no_image.gif");
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        world.WriteServerHost(stored);
        TMainForm form({});
        TServerHostForm dialog(form);
        form.show();
        QTRY_VERIFY(dialog.isVisible());
        QCOMPARE(form.serverHost, stored);
        QCOMPARE(form.Label2->text(), QString("Connection failed for HOST \"127.0.0.2\""));
        QCOMPARE(world.prompt.Texts(), QStringList{unreachable});
        QCOMPARE(form.ProgressBar1->value(), 0);

        // Saved inside the event loop, where the dialog's close would end the tool if it were
        // taken for an Exit: the loop ends with 2 only when the window closes after the build.
        dialog.Edit4->setText("1");
        QTimer windowClosed;
        connect(&windowClosed, &QTimer::timeout, [&form] {
            if (!form.isVisible())
                QCoreApplication::exit(2);
        });
        windowClosed.start(50);
        QCOMPARE(RunUntilQuit([&] { QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); }, buildTimeout), 2);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(world.SavedServerHost(), QString("127.0.0.1"));
        QCOMPARE(form.serverHost, QString("127.0.0.1"));
        QCOMPARE(form.Label2->text(), QString("Connection successful (HOST: 127.0.0.1)"));
        QVERIFY(Ticked(form.Image1, form.Image5));
        QCOMPARE(form.ProgressBar1->value(), 24);
        QCOMPARE(world.TableCount(), 20);
        QCOMPARE(ToolWorld<>::FirstStart(), std::optional<int>(1));
        QCOMPARE(world.prompt.Texts(), QStringList{unreachable});
    }

    // An address that brings pairs of its own is refused before any connection is tried.
    void anAddressWithPairsOfItsOwnReachesNothing()
    {
        DecoyListener decoy;
        ToolWorld<> world;
        world.WriteServerHost(decoy.InjectedAddress());
        TMainForm form({});
        TServerHostForm dialog(form);
        form.show();
        QTRY_VERIFY(dialog.isVisible());
        QCOMPARE(form.Label2->text(), "Connection failed for HOST \"" + decoy.InjectedAddress() + "\"");
        QCOMPARE(world.prompt.Texts(), QStringList{unreachable});
        QVERIFY(!decoy.Reached());
    }

    // The whole run on a server without the database: every change reaches the window in
    // the build's order, the first start is recorded (the key made when missing), the main
    // program is started from the tool's folder, and the window closes.
    void goodAddressBuildsAndHandsOver_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::newRow("key missing") << false;
        QTest::newRow("key holds 0") << true;
    }
    void goodAddressBuildsAndHandsOver()
    {
        QFETCH(bool, keyExists);
        ToolWorld<> world;
        world.env.CopyShippedFile("no_image.gif");
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        world.WriteServerHost("127.0.0.1");
        if (keyExists)
            TestRegistry::Store(ProgramKey::FirstStart, 0);
        QCOMPARE(ToolWorld<>::FirstStart(), keyExists ? std::optional<int>(0) : std::nullopt);
        TMainForm form({});
        TServerHostForm dialog(form);
        const QList<Step> *steps = RecordSteps(form);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), buildTimeout);
        QTRY_VERIFY(WorkerGone(form));

        const QString q = "\"" + world.database.Name() + "\"";
        QList<Step> expected{
            {1, "----", "Checking database", "Selecting database", "Action on tables 0/0"},
            {2, "x---", "Database " + q + " do not exists. Creating database.", "Selecting database",
             "Action on tables 0/0"},
            {3, "xx--", "Database " + q + " has been created.", "Selecting database " + q + ".", "Action on tables 0/0"}};
        for (int table = 1; table <= 20; ++table)
            expected << Step{table + 3, "xxx-", "Database " + q + " has been created.",
                             "Database " + q + " has been selected.",
                             QString("Created tables [ %1 of 20 ]").arg(table - 1)};
        expected << Step{24, "xxx-", "Database " + q + " has been created.", "Database " + q + " has been selected.",
                         "Created tables [ 20 of 20 ]"};
        QCOMPARE(steps->size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Step &seen = steps->at(i);
            const Step &want = expected.at(i);
            QCOMPARE(seen.value, want.value);
            QCOMPARE(seen.ticks, want.ticks);
            QCOMPARE(seen.database, want.database);
            QCOMPARE(seen.selection, want.selection);
            QCOMPARE(seen.tables, want.tables);
            QCOMPARE(seen.finish, false);
        }
        QCOMPARE(Ticks(form), QString("xxxx"));
        QCOMPARE(form.ProgressBar1->value(), 24);
        QCOMPARE(form.Label2->text(), QString("Connection successful (HOST: 127.0.0.1)"));
        QVERIFY(form.BitBtn1->isEnabled());
        QVERIFY(!dialog.isVisible());

        QCOMPARE(world.TableCount(), 20);
        QCOMPARE(ToolWorld<>::FirstStart(), std::optional<int>(1));
        QCOMPARE(world.launcher.Requests(), QStringList{"start " + world.env.ProgramFolder() + "Domusterra"});
        QVERIFY(world.prompt.Texts().isEmpty());
    }

    // On an existing database the categories question is asked on the GUI thread while the
    // build waits at the categories table; the argument "categories" answers it beforehand.
    void upgradeAndTheCategoriesQuestion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("restored");
        QTest::newRow("asked, No") << QStringList{"Schemator"} << Prompt::Answer::No << true << false;
        QTest::newRow("asked, Yes") << QStringList{"Schemator"} << Prompt::Answer::Yes << true << true;
        QTest::newRow("categories") << QStringList{"Schemator", "categories"} << Prompt::Answer::No << false << true;
        QTest::newRow("-u=categories") << QStringList{"Schemator", "-u=categories"} << Prompt::Answer::No << false << true;
        QTest::newRow("Categories") << QStringList{"Schemator", "Categories"} << Prompt::Answer::No << true << false;
    }
    void upgradeAndTheCategoriesQuestion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Prompt::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, restored);
        ToolWorld<SchemaFixture> world;
        world.database.Exec("DELETE FROM categories WHERE name='Villas'");
        world.WriteServerHost("127.0.0.1");
        TMainForm form(arguments);
        TServerHostForm dialog(form);
        WatchingPrompt prompt(form);
        prompt.Answer(answer);
        form.show();
        // A build that failed leaves the window open with its message: name it.
        QTRY_VERIFY2_WITH_TIMEOUT(!form.isVisible(), qPrintable(prompt.Texts().join("\n")), buildTimeout);

        if (asked) {
            QCOMPARE(prompt.requests.size(), 1);
            QCOMPARE(prompt.requests.first().kind, Prompt::Kind::YesNo);
            QCOMPARE(prompt.requests.first().caption, QString("Confirmation!"));
            QVERIFY(prompt.requests.first().text.startsWith("Do you want to update the category tree?"));
            QCOMPARE(prompt.onGuiThread, QList<bool>{true});
            QCOMPARE(prompt.tablesLine, QStringList{"Updated tables [ 0 of 20 ]"});
        } else {
            QVERIFY(prompt.requests.isEmpty());
        }
        QCOMPARE(world.database.Scalar("SELECT COUNT(*) FROM categories WHERE name='Villas'").toInt(), restored ? 1 : 0);
        QCOMPARE(form.Label5->text(), QString("Updated tables [ 20 of 20 ]"));
        QCOMPARE(form.ProgressBar1->value(), 24);
        QCOMPARE(Ticks(form), QString("xxxx"));
        QCOMPARE(ToolWorld<>::FirstStart(), std::optional<int>(1));
        QCOMPARE(world.launcher.Requests().size(), 1);
    }

    // A close that still reaches the window while the build runs (here while the worker waits
    // for the categories answer, and once before) is refused without a question; the build
    // goes on to its end and the window then closes.
    void closeRefusedWhileBuilding()
    {
        ToolWorld<SchemaFixture> world;
        world.WriteServerHost("127.0.0.1");
        TMainForm form({"Schemator"});
        TServerHostForm dialog(form);
        ClosingPrompt prompt(form);
        form.show();
        QTRY_VERIFY(form.Building());
        QVERIFY(!form.windowHandle()->close());
        QVERIFY(form.isVisible());
        QTRY_VERIFY2_WITH_TIMEOUT(!form.isVisible(), qPrintable(prompt.Texts().join("\n")), buildTimeout);
        QTRY_VERIFY(WorkerGone(form));

        QCOMPARE(prompt.closed, QList<bool>{false});
        QCOMPARE(prompt.visibleAfter, QList<bool>{true});
        QCOMPARE(prompt.requests.size(), 1);
        QCOMPARE(form.Label5->text(), QString("Updated tables [ 20 of 20 ]"));
        QCOMPARE(Ticks(form), QString("xxxx"));
        QCOMPARE(ToolWorld<>::FirstStart(), std::optional<int>(1));
        QCOMPARE(world.launcher.Requests().size(), 1);
    }

    // A failed build is shown with the step it failed in and the error; the window stays
    // with Finish, no first start is recorded and nothing is started. Finish ends the tool.
    void failedBuildIsShown_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("adminPassword");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("tablesLine");
        QTest::addColumn<int>("tables");
        // Table 10 fails while the line still counts the nine before it.
        QTest::newRow("picture missing") << false << "s3cret" << "Creating table \"product_images\""
                                         << "no_image.gif" << "Created tables [ 9 of 20 ]" << 10;
        QTest::newRow("password outside latin1")
            << true << "pass\u0142" << "Checking the Administrator's initial password" << "setup/admin_password"
            << "Action on tables 0/0" << 0;
    }
    void failedBuildIsShown()
    {
        QFETCH(bool, picture);
        QFETCH(QString, adminPassword);
        QFETCH(QString, step);
        QFETCH(QString, error);
        QFETCH(QString, tablesLine);
        QFETCH(int, tables);
        ToolWorld<> world;
        if (picture)
            world.env.CopyShippedFile("no_image.gif");
        world.env.SetSetting("setup/admin_password", adminPassword);
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        world.WriteServerHost("127.0.0.1");
        TMainForm form({});
        TServerHostForm dialog(form);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!world.prompt.Texts().isEmpty(), buildTimeout);
        QTRY_VERIFY(WorkerGone(form));
        QVERIFY(form.BitBtn1->isEnabled());
        QVERIFY(!form.Building());

        QCOMPARE(world.prompt.Texts().size(), 1);
        const QString message = world.prompt.Texts().first();
        QVERIFY2(message.startsWith("The database could not be built.\n\nStep: " + step + "\n\nError: "),
                 qPrintable(message));
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY(form.isVisible());
        QCOMPARE(form.Label5->text(), tablesLine);
        QCOMPARE(world.TableCount(), tables);
        QCOMPARE(world.database.Scalar("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='"
                                       + world.database.Name() + "'")
                     .toInt(),
                 tables > 0 ? 1 : 0);
        QVERIFY(!Ticked(form.Image4, form.Image5));
        QCOMPARE(ToolWorld<>::FirstStart(), std::nullopt);
        QVERIFY(!QFileInfo::exists(RegistryKey::FolderOf(ProgramKey::Path)));
        QVERIFY(world.launcher.Requests().isEmpty());

        QCOMPARE(RunUntilQuit([&] { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); }), 0);
        QVERIFY(!form.SchemaBuilder()->Database()->connection->Connected());
    }

    // A registry root where the key cannot be made: the build is done, but the missing record
    // is reported with the key and the main program is not started.
    void firstStartNotRecorded()
    {
        ToolWorld<> world;
        world.env.CopyShippedFile("no_image.gif");
        world.database.Exec("DROP DATABASE `" + world.database.Name() + "`");
        world.WriteServerHost("127.0.0.1");
        const QByteArray root = RootUnderFile(world.env);
        ScopedEnv registry("DOMUSTERRA_REGISTRY_ROOT", root);
        TMainForm form({});
        TServerHostForm dialog(form);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!world.prompt.Texts().isEmpty(), buildTimeout);
        QTRY_VERIFY(WorkerGone(form));

        QCOMPARE(world.prompt.Texts(),
                 QStringList{"The first start could not be recorded in the registry key "
                             "\"SOFTWARE\\Velmora\\Redezirivu Domusterra\" ("
                             + QFile::decodeName(root) + "/SOFTWARE/Velmora/Redezirivu Domusterra).\n\n"
                             "The database is ready, but Domusterra has not been started."});
        QCOMPARE(form.Label5->text(), QString("Created tables [ 20 of 20 ]"));
        QCOMPARE(world.TableCount(), 20);
        QVERIFY(world.launcher.Requests().isEmpty());
        QVERIFY(form.isVisible());
        QVERIFY(form.BitBtn1->isEnabled());
        QCOMPARE(RunUntilQuit([&] { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); }), 0);
    }
};

QTEST_MAIN(MainFormTest)
#include "MainForm.moc"
