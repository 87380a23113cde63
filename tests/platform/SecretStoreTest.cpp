/*
 * Exercises the keychain-backed secret store against a private keyring started once for the whole
 * run. The tests write, read, overwrite and remove secrets. They check that Read tells an empty
 * secret from a never-written key, that service names keep secrets apart, and that no file under
 * the keyring's folder holds a secret in plain text. They also check that the process-wide current
 * store can be swapped and restored.
 */
#include "platform/keychain/SecretStore.h"
#include "tests/support/PrivateKeyring.h"

#include <QDirIterator>
#include <QtTest>

#include <memory>

class SecretStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateKeyring> keyring;

private Q_SLOTS:
    void initTestCase()
    {
        keyring = std::make_unique<PrivateKeyring>();
        // Every test needs the keyring, and a failure in initTestCase skips them all instead of
        // failing each one.
        QVERIFY2(keyring->Started(), "the private keyring did not start");
    }

    void cleanupTestCase() { keyring.reset(); }

    void aSecretIsKeptReadAndForgotten()
    {
        KeychainStore store("Domusterra test");
        QVERIFY(store.Write("Password", "s3cret word"));
        QCOMPARE(store.Read("Password"), std::optional<QString>("s3cret word"));
        QVERIFY(store.Write("Password", "another"));
        QCOMPARE(store.Read("Password"), std::optional<QString>("another"));
        store.Remove("Password");
        QCOMPARE(store.Read("Password"), std::nullopt);
    }

    void anEmptySecretIsKeptAsEmpty()
    {
        KeychainStore store("Domusterra test");
        QVERIFY(store.Write("Password", QString()));
        // An empty value reads back as an engaged optional holding an empty string, not as
        // nullopt.
        QCOMPARE(store.Read("Password"), std::optional<QString>(QString()));
        store.Remove("Password");
    }

    void aKeyNeverWrittenHoldsNothingAndForgetsQuietly()
    {
        KeychainStore store("Domusterra test");
        QCOMPARE(store.Read("Never written"), std::nullopt);
        // Removing a key that was never written must neither fail nor make the key readable.
        store.Remove("Never written");
        QCOMPARE(store.Read("Never written"), std::nullopt);
    }

    void servicesKeepTheirSecretsApart()
    {
        KeychainStore first("Domusterra test A");
        KeychainStore second("Domusterra test B");
        QVERIFY(first.Write("Password", "only A"));
        QCOMPARE(second.Read("Password"), std::nullopt);
        first.Remove("Password");
    }

    void theSecretIsInNoPlainFile()
    {
        KeychainStore store("Domusterra test");
        QVERIFY(store.Write("Password", "findable-secret-text"));
        QDirIterator files(keyring->Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // Files that cannot be opened are skipped rather than failing the test; the name of a
            // file that holds the text is given as the failure message.
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains("findable-secret-text"), qPrintable(file.fileName()));
        }
        store.Remove("Password");
    }

    void theDesktopStoreStandsUnlessReplaced()
    {
        SecretStore *const desktop = &SecretStore::Current();
        QVERIFY(dynamic_cast<KeychainStore *>(desktop));
        KeychainStore other("Domusterra test");
        // Replace returns the store it displaced; nullptr here means only the desktop default was
        // in place.
        QCOMPARE(SecretStore::Replace(&other), nullptr);
        QCOMPARE(&SecretStore::Current(), &other);
        // Replacing with nullptr hands back the replacement and makes the desktop store current
        // again.
        QCOMPARE(SecretStore::Replace(nullptr), &other);
        QCOMPARE(&SecretStore::Current(), desktop);
    }
};

QTEST_MAIN(SecretStoreTest)
#include "SecretStoreTest.moc"
