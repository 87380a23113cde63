#include "tests/support/PrivateKeyring.h"

#include "platform/keychain/SecretStore.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QThread>

namespace
{
const int waitMs = 10000;

// A session bus that starts no services of its own: nothing but the test's keyring daemon
// answers on it, and no daemon of the machine's is started against the user's files.
const char busConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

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

// The daemon is ready when a secret can be kept; until it has taken its name on the bus the
// store answers that there is none.
bool KeepsSecrets()
{
    KeychainStore probe("Domusterra test keyring probe");
    for (int waited = 0; waited < waitMs; waited += 100) {
        if (probe.Write("probe", "ready")) {
            probe.Remove("probe");
            return true;
        }
        QThread::msleep(100);
    }
    return false;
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

    QFile config(dir.filePath("bus.conf"));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(QString::fromLatin1(busConfig).arg(dir.filePath("bus")).toUtf8()) < 0)
        return;
    config.close();

    bus.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--nopidfile", "--print-address=1"});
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.path());
    keyring.setProcessEnvironment(environment);
    keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets",
                                           "--control-directory=" + runtimeDir + "/keyring"});
    if (!keyring.waitForStarted(waitMs))
        return;
    keyring.write("private");
    keyring.closeWriteChannel();
    started = KeepsSecrets();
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
