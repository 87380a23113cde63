#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "tests/records/ContactsScene.h"
#include "tests/support/ModalVisit.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

// A contact activated or deactivated from a list that still shows it as it was, after another
// client did the same to it: the statement looks at its state itself, so it matches nothing,
// the user is told, and the row is as the other client left it. Ana's contact Ada, and her
// contact Zed, which the action leaves alone.
class ChangedContactsTest : public QObject
{
    Q_OBJECT

    ContactsFixture fixture;

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void aContactAlreadySoIsNotWrittenAgain_data()
    {
        QTest::addColumn<bool>("activate");     // from the deactivated contacts dialog, else the Contacts tab
        QTest::addColumn<QString>("done");

        QTest::newRow("activated, activated meanwhile") << true << "activated";
        QTest::newRow("deactivated, deactivated meanwhile") << false << "deactivated";
    }

    void aContactAlreadySoIsNotWrittenAgain()
    {
        QFETCH(bool, activate);
        QFETCH(QString, done);
        fixture.Start([activate](const ContactsScene &scene) {
            scene.Contact(scene.ana, {{"firstname", "Ada"}, {"lastname", "L"}}, !activate);
            scene.Contact(scene.ana, {{"firstname", "Zed"}, {"lastname", "Z"}}, !activate);
        });
        ContactsScene &scene = *fixture.scene;
        // Another client reactivates (or deactivates) Ada and changes her last name with it.
        const QString meanwhile =
            QString("UPDATE contacts SET active=%1, lastname='M' WHERE firstname='Ada'").arg(activate ? 1 : 0);
        if (activate) {
            ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); }, [&] {
                DeactivatedContactsForm->ListView1->topLevelItem(0)->setSelected(true);
                scene.database.Exec(meanwhile);
                DeactivatedContactsForm->BitBtn4->click();
            });
        } else {
            MainForm->ListView11->topLevelItem(0)->setSelected(true);
            scene.database.Exec(meanwhile);
            MainForm->PMLV11Deactivate->trigger();
        }
        QCOMPARE(fixture.prompt->Texts(),
                 QStringList{"The change could not be saved.\n\nContact \"Ada L\" was not " + done
                             + ": it is gone, no longer yours or changed meanwhile.\n\nPlease try again."});
        QCOMPARE(scene.Rows("firstname, lastname, active"),
                 (QStringList{QString("Ada|M|%1").arg(activate ? 1 : 0), QString("Zed|Z|%1").arg(activate ? 0 : 1)}));
    }
};

QTEST_MAIN(ChangedContactsTest)
#include "ChangedContactsTest.moc"
