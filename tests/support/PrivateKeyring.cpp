#include "tests/support/PrivateKeyring.h"

#include <QDir>
#include <QProcessEnvironment>

namespace
{
const int waitMs = 10000;

void End(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(waitMs);
    }
}
}

PrivateKeyring::PrivateKeyring()
{
    if (!dir.isValid())
        return;
    const QString runtimeDir = dir.filePath("runtime");
    const QString dataDir = dir.filePath("data");
    QDir().mkpath(runtimeDir);
    QDir().mkpath(dataDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                              "--address=unix:path=" + dir.filePath("bus")});
    if (!bus.waitForStarted(waitMs) || !bus.waitForReadyRead(waitMs))
        return;
    const QByteArray busAddress = bus.readLine().trimmed();
    if (busAddress.isEmpty())
        return;

    address = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", busAddress);
    runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtimeDir.toLocal8Bit());
    data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", dataDir.toLocal8Bit());
    // No desktop named: the store goes to the secret service, not to a desktop's own wallet.
    desktop = std::make_unique<ScopedEnv>("XDG_CURRENT_DESKTOP", QByteArray());
    session = std::make_unique<ScopedEnv>("DESKTOP_SESSION", QByteArray());

    // A login keyring with a password of its own, created and unlocked by the password on stdin.
    keyring.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets",
                                           "--control-directory=" + runtimeDir + "/keyring"});
    if (!keyring.waitForStarted(waitMs))
        return;
    keyring.write("private");
    keyring.closeWriteChannel();
    // The daemon has taken its name on the bus when it tells its environment.
    started = keyring.waitForReadyRead(waitMs);
}

PrivateKeyring::~PrivateKeyring()
{
    End(keyring);
    End(bus);
}

NoSessionBus::NoSessionBus()
    : address("DBUS_SESSION_BUS_ADDRESS", QByteArray()),
      runtime("XDG_RUNTIME_DIR", emptyRuntime.path().toLocal8Bit()),
      display("DISPLAY", QByteArray()),
      desktop("XDG_CURRENT_DESKTOP", QByteArray()),
      session("DESKTOP_SESSION", QByteArray())
{
}
