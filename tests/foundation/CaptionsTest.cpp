/*
 * Sets up one environment with the licence file, the debug log and a configuration with a
 * logged-in user, all shared by every row. It then hands a factory for each of six windows to
 * AddCaptionRows, so the single test function runs once per window.
 */
#include "foundation/AboutFormUnit.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/SendMeYourRequestUnit.h"
#include "foundation/ServerHostUnit.h"
#include "tests/support/CaptionRoom.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

#include <memory>

// Every window of the main program shows each caption whole at its starting size.
class CaptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Kept for the whole test case, so the copied file and settings last through every row.
        environment = std::make_unique<TestEnvironment>();
        environment->CopyShippedFile("EULA.rtf");
        if (!dbg)
            dbg = new QZDebug;
        // A user id and name are set so the main window can be built as if someone were logged in.
        mainConfig = new QZMainConfig;
        // Logged in: the main window shows without asking for a login.
        mainConfig->currentUserId = 3;
        mainConfig->currentUserName = "agent";
    }

    void everyCaptionShowsWhole_data()
    {
        // Each lambda builds a new form, so every row gets its own window.
        AddCaptionRows({
            {"login", [] { return new TLoginForm; }},
            {"server address", [] { return new TServerHostForm; }},
            {"about", [] { return new TAboutForm; }},
            {"help", [] { return new THintHelpForm; }},
            {"request e-mail", [] { return new TSendMeYourRequestForm; }},
            {"main window", [] { return new TMainForm; }},
        });
    }

    void everyCaptionShowsWhole() { VerifyCaptionsWhole(); }

    void cleanupTestCase()
    {
        // Reset to nullptr after the delete, so the global is not left pointing at freed memory.
        delete mainConfig;
        mainConfig = nullptr;
        environment.reset();
    }

private:
    std::unique_ptr<TestEnvironment> environment;
};

QTEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
