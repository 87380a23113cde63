/*
 * Builds the main program's start-up state on the scratch database for a test and takes it down
 * again. The constructor registers the subsystems, names the scratch database in the settings and
 * creates the shared singletons. It connects the database before any window is made, then creates
 * the foundation's windows and each registered subsystem's window and wires the main window. The
 * destructor removes the windows before the database and configuration objects. LogInAs copies an
 * agent's row into the configuration and then prepares the main window for him.
 */
#include "tests/support/ProgramWorld.h"

#include "calculator/QZCalculatorUnit.h"
#include "catalogue/QZCatalogueUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/ServerHostUnit.h"
#include "records/QZRecordsUnit.h"
#include "transactions/QZTransactionsUnit.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

ProgramWorld::ProgramWorld()
{
    RegisterCatalogue();
    RegisterRecords();
    RegisterTransactions();
    RegisterCalculator();
    // Registration comes first: the window loop below walks only what has been registered.
    environment.SetSetting("database/name", database.Name());
    // A debug object that already exists is kept as it is.
    if (!dbg)
        dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    db = new QZDatabase;
    // A failed connection ends the run, since no window could be made on it.
    if (!db->MySqlConnect("127.0.0.1") || !db->SelectDatabase(database.Name()))
        qFatal("cannot select the scratch database");
    mainConfig->InitUserConfigArray();
    MainForm = new TMainForm;
    LoginForm = new TLoginForm;
    ServerHostForm = new TServerHostForm;
    // The subsystems' windows; the foundation's own are made above.
    for (const QZSubsystems::Form &form : QZSubsystems::Forms()) {
        form.create();
        // Prepended, so the destructor destroys the subsystems' windows in the reverse of their
        // creation order.
        formDestroyers.prepend(form.destroy);
    }
    QZSubsystems::WireMainForm();
}

// The result keeps the start-up order of Forms, not the order of positions.
QList<int> ProgramWorld::RegisteredAmong(const QList<int> &positions)
{
    QList<int> registered;
    for (const QZSubsystems::Form &form : QZSubsystems::Forms())
        if (positions.contains(form.position))
            registered << form.position;
    return registered;
}

ProgramWorld::~ProgramWorld()
{
    for (const auto &destroy : std::as_const(formDestroyers))
        destroy();
    delete ServerHostForm;
    delete LoginForm;
    delete MainForm;
    delete db;
    delete mainConfig;
    // Reset to null, so a later world starts from no objects and nothing reaches a deleted one.
    ServerHostForm = nullptr;
    LoginForm = nullptr;
    MainForm = nullptr;
    db = nullptr;
    mainConfig = nullptr;
}

QString ProgramWorld::ConfigPath() const
{
    return mainConfig->configFilePath;
}

QByteArray ProgramWorld::ReadConfig() const
{
    QFile file(ConfigPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ProgramWorld::WriteConfig(const QByteArray &bytes) const
{
    QFile file(ConfigPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void ProgramWorld::LogInAs(int userId)
{
    QSqlQuery query(database.Connection());
    query.prepare("SELECT id, parent_id, path, `rank`, username FROM users WHERE id=?");
    query.addBindValue(userId);
    // A missing agent fails the test before the configuration is touched.
    QVERIFY2(query.exec() && query.next(), qPrintable(QString("no agent %1 to log in").arg(userId)));
    mainConfig->currentUserId = query.value("id").toInt();
    mainConfig->currentParentId = query.value("parent_id").toInt();
    mainConfig->currentUserPath = query.value("path").toString();
    mainConfig->currentUserRank = query.value("rank").toInt();
    mainConfig->currentUserName = query.value("username").toString();
    // Comes after the login state is set, since the main window is prepared for the current agent.
    mainFormCtl->InitMainForm();
}
