#include "schemator/MainUnit.h"
#include "schemator/ServerHostUnit.h"
#include "tests/support/CaptionRoom.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

#include <memory>

using namespace Schemator;

// Both windows of the setup tool show each caption whole at their starting size.
class Captions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No server address written: the window shows without starting a build.
        environment = std::make_unique<TestEnvironment>();
        owner = std::make_unique<TMainForm>(QStringList());
    }

    void everyCaptionShowsWhole_data()
    {
        TMainForm *form = owner.get();
        AddCaptionRows({
            {"tool window", [] { return new TMainForm({}); }},
            {"server address", [form] { return new TServerHostForm(*form); }},
        });
    }

    void everyCaptionShowsWhole() { VerifyCaptionsWhole(); }

    void cleanupTestCase()
    {
        owner.reset();
        environment.reset();
    }

private:
    std::unique_ptr<TestEnvironment> environment;
    // The dialog's owner, never shown.
    std::unique_ptr<TMainForm> owner;
};

QTEST_MAIN(Captions)
#include "Captions.moc"
