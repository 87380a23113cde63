#include "platform/mail/MailErrors.h"
#include "platform/mail/MxLookup.h"

#include <QtTest>

// The name server's own name is resolved inside the look-up's one limit: a name that does
// not resolve, or no time left for it, ends the look-up with the name server's error.
class MxLookupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameServerNotResolved_data()
    {
        QTest::addColumn<QString>("nameServer");
        QTest::addColumn<int>("limit");
        QTest::newRow("reserved invalid name") << "nameserver.invalid" << 2;
        QTest::newRow("name under the example domain") << "ns.agency.example" << 2;
        QTest::newRow("no time left for a local name") << "localhost" << 0;
    }

    void nameServerNotResolved()
    {
        QFETCH(QString, nameServer);
        QFETCH(int, limit);
        try {
            MxLookup::Exchangers("agency.example", nameServer, limit);
            QFAIL("the look-up found exchangers");
        } catch (const ESocketError &error) {
            QCOMPARE(error.Message, "Cannot resolve the name server " + nameServer + ".");
        }
    }
};

QTEST_MAIN(MxLookupTest)
#include "MxLookupTest.moc"
