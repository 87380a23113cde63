#include "records/ContactDetailsUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "tests/records/EditorsScene.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"

#include <QtTest>

#include <functional>
#include <memory>

// The contact, product details and owner details editors when the row they open on, or one of
// their pick lists, cannot be read (a second client holds a write lock on its table past the time
// the program waits for a statement, 2 s here) or, for a contact, was deleted by a second client:
// the user is told once and the editor closes by itself, with nothing saved.
class UnreadEditorsTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<EditorsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // Every row the editors may write.
    QStringList Everything() const
    {
        return scene->Rows("contacts", "id, agent_id, firstname, city") + scene->Rows("product_details", "id, city")
               + scene->Rows("owner_details", "id, firstname") + scene->Rows("trans_product_details", "id, city");
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<EditorsScene>(*world);
        Exec("DELETE FROM contacts");
        Exec(QString("INSERT INTO contacts (agent_id, active, public, firstname, lastname, country, city, street_name) "
                     "VALUES (%1, 1, 0, 'Ion', 'Pop', 'Peru', 'Lima', 'Sol')")
                 .arg(scene->ana));
        for (const char *table : {"product_details", "trans_product_details"})
            Exec(QString("INSERT INTO %1 (product_id, country, city, street_name, price, currency) "
                         "VALUES (%2, 'Peru', 'Lima', 'Sol', 100, 'Euro')")
                     .arg(table)
                     .arg(scene->home));
        Exec(QString("INSERT INTO owner_details (product_id, firstname, lastname, country, city, street_name) "
                     "VALUES (%1, 'Eva', 'Ro', 'Peru', 'Lima', 'Sol')")
                 .arg(scene->home));
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        scene.reset();
    }

    void cleanupTestCase() { world.reset(); }

    void anEditorWhoseRowCannotBeShownCloses_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("locks");    // held while it opens; none: the contact deleted
        QTest::addColumn<QString>("told");
        QTest::newRow("a contact that cannot be read")
            << "contact" << 0 << "contacts WRITE" << HeldTableLock::Unread("The contact");
        QTest::newRow("a contact deleted meanwhile")
            << "contact" << 0 << "" << "The contact no longer exists: it may have been deleted by another user.";
        QTest::newRow("product details that cannot be read")
            << "product" << 0 << "product_details WRITE" << HeldTableLock::Unread("The product details");
        QTest::newRow("archived product details that cannot be read")
            << "product" << 1 << "trans_product_details WRITE" << HeldTableLock::Unread("The product details");
        QTest::newRow("owner details that cannot be read")
            << "owner" << 0 << "owner_details WRITE" << HeldTableLock::Unread("The owner details");
        // A pick list is part of showing the row: an editor that shows the row in part closes too,
        // and says which list it could not read.
        QTest::newRow("a contact whose countries cannot be read")
            << "contact" << 0 << "countries WRITE" << HeldTableLock::Unread("The countries");
        QTest::newRow("a new contact whose states cannot be read")
            << "new contact" << 0 << "usstates WRITE" << HeldTableLock::Unread("The states");
        QTest::newRow("product details whose currencies cannot be read")
            << "product" << 0 << "currency WRITE" << HeldTableLock::Unread("The currencies");
        QTest::newRow("archived product details whose states cannot be read")
            << "product" << 1 << "usstates WRITE" << HeldTableLock::Unread("The states");
        QTest::newRow("owner details whose countries cannot be read")
            << "owner" << 0 << "countries WRITE" << HeldTableLock::Unread("The countries");
        // Nothing of it can be read: told as the row chosen, which is read first.
        QTest::newRow("a contact and its countries that cannot be read")
            << "contact" << 0 << "contacts WRITE, countries WRITE" << HeldTableLock::Unread("The contact");
        QTest::newRow("product details and their countries that cannot be read")
            << "product" << 0 << "product_details WRITE, countries WRITE"
            << HeldTableLock::Unread("The product details");
    }

    void anEditorWhoseRowCannotBeShownCloses()
    {
        QFETCH(QString, editor);
        QFETCH(int, mode);
        QFETCH(QString, locks);
        QFETCH(QString, told);
        const int contact = world->database.Scalar("SELECT id FROM contacts").toInt();
        const bool contactEditor = editor.endsWith("contact");
        QDialog *dialog = contactEditor ? static_cast<QDialog *>(ContactDetailsForm)
                          : editor == "product" ? static_cast<QDialog *>(ProductDetailsForm)
                                                : static_cast<QDialog *>(OwnerDetailsForm);
        const std::function<void()> show = [&] {
            if (contactEditor)
                ContactDetailsForm->QZShowModal(editor == "contact" ? contact : 0);
            else
                static_cast<QZDetailsEditor *>(dialog)->QZShowModal(scene->home, mode);
        };
        // It closes by itself: nothing shown is left to be saved.
        const auto inside = [dialog] { QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 5000); };
        if (locks.isEmpty())
            Exec(QString("DELETE FROM contacts WHERE id=%1").arg(contact));
        const QStringList before = Everything();
        {
            const auto lock = locks.isEmpty() ? nullptr
                                              : std::make_unique<HeldTableLock>(world->database.Name(), locks);
            QVERIFY(!ModalVisit(dialog, show, inside));
        }
        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(Everything(), before);
        QCOMPARE(ContactDetailsForm->ContactId, 0);
        QCOMPARE(ProductDetailsForm->productId, 0);
        QCOMPARE(OwnerDetailsForm->productId, 0);

        // Opened again once the row can be read, it shows it.
        if (!locks.isEmpty())
            ModalVisit(dialog, show, [dialog] { QVERIFY(dialog->isVisible()); });
        QCOMPARE(prompt->Texts(), QStringList{told});
    }
};

QTEST_MAIN(UnreadEditorsTest)
#include "UnreadEditorsTest.moc"
