/*
 * Checks the hooks QZSubsystems offers. A form pointer registered at a place is filled in by the
 * start in order among the foundation's own forms, and wiring callbacks run once the forms exist.
 * Tab initialisers run in a fixed tab order, whatever order they were registered in. ProbeForm
 * records which foundation forms exist when the start constructs it. Each test undoes its
 * registrations, so they do not leak into other tests.
 */
#include "foundation/AboutFormUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/SendMeYourRequestUnit.h"
#include "foundation/ServerHostUnit.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QWidget>
#include <QtTest>

namespace
{
// A subsystem's window: notes which of the foundation's windows exist when it is made.
class ProbeForm : public QWidget
{
public:
    // Reads the globals at construction, so before shows the foundation forms made ahead of this
    // one.
    ProbeForm()
    {
        for (QWidget *form : {static_cast<QWidget *>(MainForm), static_cast<QWidget *>(LoginForm),
                              static_cast<QWidget *>(ServerHostForm), static_cast<QWidget *>(AboutForm)})
            if (form)
                before << form->objectName();
    }
    // Static, because the start constructs the form and the test cannot reach the instance's
    // members beforehand.
    static inline QStringList before;
};

// Registered by address, so the start can store the form it makes here and Finish can null it
// again.
ProbeForm *ProbeFormGlobal = nullptr;
}

// The start-up creates the subsystems' windows at their places among its own and then runs
// their wiring.
class SubsystemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRegisteredWindowIsMadeAtItsPlace()
    {
        TestEnvironment environment;
        ScriptedPrompt prompt;
        QStringList wired;
        QZSubsystems::RegisterForm(7, ProbeFormGlobal);
        QZSubsystems::RegisterWiring("probe", [&wired] {
            // Records each form's class name, which shows both forms exist when the wiring runs.
            for (QWidget *form : {static_cast<QWidget *>(ProbeFormGlobal), static_cast<QWidget *>(SendMeYourRequestForm)})
                if (form)
                    wired << form->metaObject()->className();
        });

        // An unreachable server: the windows are made all the same.
        TestRegistry::Store("FirstStart", 1);
        StartupSteps::WriteFile(environment.ProgramFolder() + "Domusterra.config.XML",
                                StartupSteps::ConfigWithServerHost("127.0.0.2"));
        QCOMPARE(QZStartup::Start(), QZStartup::Road::MessageLoop);

        QVERIFY(ProbeFormGlobal);
        // The probe was built after ServerHostForm and before AboutForm, so place 7 falls between
        // them.
        QCOMPARE(ProbeForm::before, (QStringList{"MainForm", "LoginForm", "ServerHostForm"}));
        // ProbeForm has no Q_OBJECT, so its meta-object reports the base class name QWidget.
        QCOMPARE(wired, (QStringList{"QWidget", "TSendMeYourRequestForm"}));
        QVERIFY(!ProbeFormGlobal->testAttribute(Qt::WA_QuitOnClose));

        QZStartup::Finish();
        QCOMPARE(ProbeFormGlobal, nullptr);
        // A null pointer at the same place unregisters the form.
        QZSubsystems::RegisterForm({7, nullptr, nullptr});
        QZSubsystems::RegisterWiring("probe", nullptr);
        delete db;
        delete mainConfig;
        db = nullptr;
        mainConfig = nullptr;
    }

    void tabsAreInitialisedInTheirOrder()
    {
        QStringList order;
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Search, [&order] { order << "Search"; });
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Domusterra, [&order] { order << "Domusterra"; });
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Transactions, [&order] { order << "Transactions"; });
        QZSubsystems::RegisterTabInit(QZSubsystems::Tab::Transactions, [&order] { order << "Transactions again"; });
        QZSubsystems::InitTabs();
        // Registration order does not decide the run order. The second Transactions initialiser
        // replaced the first, so it runs once.
        QCOMPARE(order, (QStringList{"Domusterra", "Transactions again", "Search"}));

        // Registering null clears each tab, after which InitTabs calls nothing.
        for (auto tab : {QZSubsystems::Tab::Search, QZSubsystems::Tab::Domusterra, QZSubsystems::Tab::Transactions})
            QZSubsystems::RegisterTabInit(tab, nullptr);
        order.clear();
        QZSubsystems::InitTabs();
        QVERIFY(order.isEmpty());
    }
};

QTEST_MAIN(SubsystemsTest)
#include "SubsystemsTest.moc"
