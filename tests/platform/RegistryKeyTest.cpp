/*
 * Checks RegistryKey, which keeps registry keys as nested folders under the registry root of a
 * TestEnvironment. init builds a new environment before every test and cleanup drops it after, so
 * each test starts from its own root. Values are put in place through TestRegistry, and then read
 * back by opening ProgramKey::Path. Tests cover read-only and read-write access, opening with and
 * without creating the key, and refusing key names that do not name a nested folder.
 */
#include "platform/registry/RegistryKey.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace
{
// The program's own key, used by every test here and by TestRegistry's stores.
const QString keyPath = ProgramKey::Path;
}

class RegistryKeyTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in init and reset in cleanup, so a key made by one test never exists for the next.
    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    void keysAreNestedFolders()
    {
        // Each backslash-separated part of the key path becomes one folder level under the
        // environment's registry root.
        QCOMPARE(RegistryKey::FolderOf(keyPath), environment->RegistryRoot() + "/SOFTWARE/Velmora/Redezirivu Domusterra");
    }

    void namesThatAreNoKeysRaise_data()
    {
        QTest::addColumn<QString>("path");
        // Each row would leave the tree, name the current folder again, hold an empty part, or
        // carry a forward slash that would make a second folder level.
        QTest::newRow("parent") << "SOFTWARE\\..\\..\\etc";
        QTest::newRow("current") << "SOFTWARE\\.";
        QTest::newRow("empty part") << "SOFTWARE\\\\Velmora";
        QTest::newRow("slash") << "SOFTWARE/Velmora";
        QTest::newRow("empty") << "";
    }

    void namesThatAreNoKeysRaise()
    {
        QFETCH(QString, path);
        RegistryKey key;
        // These names raise even with creation asked, instead of returning false as a missing key
        // does.
        QVERIFY_THROWS_EXCEPTION(ERegistryException, key.Open(path, RegistryKey::Access::ReadWrite, true));
    }

    void aMissingKeyOpensOnlyWhenCreated()
    {
        RegistryKey key;
        // Without creation, a missing key fails in either access and leaves no folder behind.
        QVERIFY(!key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
        QVERIFY(!key.Open(keyPath, RegistryKey::Access::ReadWrite, false));
        QVERIFY(!key.IsOpen());
        QVERIFY(!QDir(RegistryKey::FolderOf(keyPath)).exists());

        // With creation the folder appears at once, so a later read-only open without creation
        // finds the key.
        QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadWrite, true));
        QVERIFY(key.IsOpen());
        QVERIFY(QDir(RegistryKey::FolderOf(keyPath)).exists());
        key.Close();
        QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
    }

    void valuesAreKeptForTheNextOpen()
    {
        TestRegistry::Store("FirstStart", 1);
        TestRegistry::Store("Name", "Velmora Applications");
        // Storing the same name again replaces the first value, so the read gives 2, not 1.
        TestRegistry::Store("FirstStart", 2);

        RegistryKey key;
        QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
        QCOMPARE(key.ReadInteger("FirstStart"), 2);
        QCOMPARE(key.ReadString("Name"), QString("Velmora Applications"));
    }

    void readingAnInteger_data()
    {
        QTest::addColumn<QVariant>("stored");     // invalid: no value stored
        QTest::addColumn<bool>("raises");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << QVariant(0) << false << 0;
        QTest::newRow("two") << QVariant(2) << false << 2;
        QTest::newRow("negative") << QVariant(-7) << false << -7;
        // Digits stored as text are read as their number. Text that is not a number, and empty
        // text, raise just as a missing value does.
        QTest::newRow("digits as text") << QVariant("12") << false << 12;
        QTest::newRow("missing") << QVariant() << true << 0;
        QTest::newRow("not an integer") << QVariant("yes") << true << 0;
        QTest::newRow("empty text") << QVariant("") << true << 0;
    }

    void readingAnInteger()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, raises);
        QFETCH(int, value);
        // With no value to store, another value is written so that the key exists and the
        // read-only open succeeds; only FirstStart is missing.
        if (stored.isValid())
            TestRegistry::Store("FirstStart", stored);
        else
            TestRegistry::Store("Other", 1);

        RegistryKey key;
        QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
        if (raises)
            QVERIFY_THROWS_EXCEPTION(ERegistryException, key.ReadInteger("FirstStart"));
        else
            QCOMPARE(key.ReadInteger("FirstStart"), value);
    }

    void aKeyOpenForReadingIsNotWritten()
    {
        TestRegistry::Store("FirstStart", 0);
        RegistryKey key;
        QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
        // A write through a key opened read-only raises, and the stored 0 is still read
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(ERegistryException, key.WriteInteger("FirstStart", 1));
        QCOMPARE(key.ReadInteger("FirstStart"), 0);
        key.Close();
        // After Close the key reads nothing and raises, rather than returning a default.
        QVERIFY_THROWS_EXCEPTION(ERegistryException, key.ReadInteger("FirstStart"));
    }

    void aReadOnlyKeyOpensForReadingOnly()
    {
        TestRegistry::Store("FirstStart", 1);
        // The key is made read-only and the checks run as an ordinary user, so a read-write open
        // fails with or without creation while a read-only open still reads the value.
        TestRegistry::SetReadOnly(true);
        {
            OrdinaryUser user(environment->Root());
            RegistryKey key;
            QVERIFY(!key.Open(keyPath, RegistryKey::Access::ReadWrite, false));
            QVERIFY(!key.Open(keyPath, RegistryKey::Access::ReadWrite, true));
            QVERIFY(key.Open(keyPath, RegistryKey::Access::ReadOnly, false));
            QCOMPARE(key.ReadInteger("FirstStart"), 1);
        }
        // Only reached when every check above has passed, after the ordinary user's scope has
        // ended.
        TestRegistry::SetReadOnly(false);
    }
};

QTEST_MAIN(RegistryKeyTest)
#include "RegistryKeyTest.moc"
