#include "platform/keychain/SecretStore.h"
#include "tests/support/PrivateKeyring.h"

#include <QtTest>

#include <memory>

// A machine without a desktop keyring: nothing can be kept, and nothing falls back to a file.
class SecretStoreUnavailableTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NoSessionBus> noBus;

private Q_SLOTS:
    void initTestCase() { noBus = std::make_unique<NoSessionBus>(); }

    void nothingIsKeptWithoutAStore()
    {
        KeychainStore store("Domusterra test");
        QVERIFY(!store.Write("Password", "s3cret"));
        QCOMPARE(store.Read("Password"), std::nullopt);
        store.Remove("Password");
    }
};

QTEST_MAIN(SecretStoreUnavailableTest)
#include "SecretStoreUnavailableTest.moc"
