/*
 * Builds the full schema in a fresh scratch database by running the setup tool's builder against
 * its name, then selects that database on the fixture's connection. Upgrade runs the same builder
 * again over the existing tables.
 */
#include "tests/support/SchemaFixture.h"

#include "platform/settings/Settings.h"
#include "schemator/QZDomusterraUnit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

using namespace Schemator;

SchemaFixture::SchemaFixture()
{
    // The build reads the default picture from the program folder, which a test may have
    // pointed at a temporary one.
    const QString picture = Settings::ProgramFolder() + "no_image.gif";
    // The picture is copied only when absent, so one already in the program folder is kept.
    if (!QFile::exists(picture))
        QFile::copy(TestEnvironment::BuildProgramFolder() + "no_image.gif", picture);

    // The base constructor left an empty database under this name; dropping it means the builder
    // meets no database and builds it from the start.
    Exec("DROP DATABASE `" + Name() + "`");
    QZBuildObserver silent;
    QZDomusterra builder(silent, {}, 0);
    builder.Init("127.0.0.1", Name());
    if (!builder.Database()->connection->Connected())
        qFatal("cannot reach the test database server for the schema build");
    try {
        builder.CreateOrUpdateDatabase();
    } catch (const std::exception &error) {
        qFatal("schema build of %s failed: %s", qPrintable(Name()), error.what());
    }
    // Dropping the selected database took the selection off the fixture's connection, so the built
    // one is selected again.
    Exec("USE `" + Name() + "`");
}

void SchemaFixture::Upgrade() const
{
    // The prompt responder is installed only for the length of this call and is removed when
    // prompt goes out of scope.
    ScriptedPrompt prompt;
    QZBuildObserver silent;
    QZDomusterra builder(silent, {}, 0);
    builder.Init("127.0.0.1", Name());
    builder.CreateOrUpdateDatabase();
}
