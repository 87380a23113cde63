/*
 * Stops a private database server at chosen moments to check how the records windows react to
 * failed reads and to rows removed or reassigned by another client. Act performs one user action
 * at a named place, stopping the server just before the read when asked, and Look records what the
 * filled control then shows. ServerBack restarts the server and reconnects, and cleanup always
 * calls it so that a stopped server never carries into the next test. Each test starts from
 * contacts, product details and a picture inserted in init, plus a fresh login, while
 * ScriptedPrompt catches every message for comparison.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/ListDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/records/EditorsScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TreeReading.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// What the user sees after his action: whether the dialog it opens is still open, and the
// control it fills.
struct Seen
{
    // Starts true, so places without a dialog of their own count as open.
    bool open = true;
    // Stays false until Look reads the control.
    bool enabled = false;
    QStringList rows;   // the first column of each row, or the entries
};

// For tree widgets with more than one column, column 1 is read, the same column Choose matches on;
// for combo boxes every entry is read; for any other control, only its enabled state is recorded.
void Look(Seen &seen, const QWidget *control)
{
    seen.enabled = control->isEnabled();
    if (const auto *list = qobject_cast<const QTreeWidget *>(control)) {
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            seen.rows << list->topLevelItem(row)->text(list->columnCount() > 1 ? 1 : 0);
    } else if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
        for (int entry = 0; entry < combo->count(); ++entry)
            seen.rows << combo->itemText(entry);
    }
}

// Exactly one row must match in column 1. Selection is cleared first, and both the current item
// and the selection are set, so handlers that follow either one see the chosen row.
void Choose(QZListView *list, const QString &text)
{
    const QList<QTreeWidgetItem *> rows = list->findItems(text, Qt::MatchExactly, 1);
    QVERIFY2(rows.size() == 1, qPrintable(text));
    list->clearSelection();
    list->setCurrentItem(rows.first());
    rows.first()->setSelected(true);
}

// Reuses Look, so a list is read by the same column as in Act.
QStringList Rows(const QTreeWidget *list)
{
    Seen seen;
    Look(seen, list);
    return seen.rows;
}
}

// What the records windows show when a read fails (the server stopped while the program is open):
// the user is told once for his action what could not be read, and the list it was to fill is
// left empty and disabled, or the dialog that could not show its row closes, so that nothing reads
// as an empty answer; once the server is back, the next action reads it again. And what they offer
// after a refusal that says a row is gone (a second client deleted it): they read it again, and
// it is no longer there.
// Ana's products Home (with a picture) and, of Other, Private and Shared; her contact Dana and
// her deactivated contact Vera; the finalized transaction of Sold and Bought.
class ReadFailuresTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<EditorsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // The action at place, the server stopped just before it when gone.
    Seen Act(const QString &place, bool gone)
    {
        Seen seen;
        // gone is captured by value, so the second, server-up run of the same place never stops
        // anything.
        const auto stop = [this, gone] {
            if (gone)
                server->Stop();
        };
        if (place == "contacts") {
            stop();
            MainForm->BitBtn56->click();
            Look(seen, MainForm->ListView11);
        } else if (place == "deactivated contacts shown") {
            stop();
            ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); },
                       [&] { Look(seen, DeactivatedContactsForm->ListView1); });
        } else if (place == "deactivated contacts searched") {
            ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); }, [&] {
                stop();
                DeactivatedContactsForm->BitBtn5->click();
                Look(seen, DeactivatedContactsForm->ListView1);
            });
        } else if (place == "new contact") {
            stop();
            // When the read fails, the dialog is expected to close by itself within 5000 ms, and
            // seen.open takes ModalVisit's result; otherwise its country list is read.
            seen.open = ModalVisit(ContactDetailsForm, [] { MainForm->BitBtn58->click(); }, [&] {
                if (gone)
                    QTRY_VERIFY_WITH_TIMEOUT(!ContactDetailsForm->isVisible(), 5000);
                else
                    Look(seen, ContactDetailsForm->ComboBox1);
            });
        } else if (place == "search") {
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // run the page's handler for that search kind.
            MainForm->ComboBox5->setCurrentIndex(0);
            Q_EMIT MainForm->ComboBox5->activated(0);
            stop();
            MainForm->BitBtn55->click();
            Look(seen, MainForm->ListView10);
        } else if (place == "details list") {
            MainForm->ComboBox5->setCurrentIndex(2);
            Q_EMIT MainForm->ComboBox5->activated(2);
            MainForm->BitBtn55->click();
            Choose(MainForm->ListView10, "Home");
            // The search itself runs with the server up; only the details list dialog opened next
            // reads with it stopped.
            stop();
            // The reject passed here only guards an unexpected showing; Then reads the list and
            // closes the dialog.
            DialogScript script(ListDetailsForm, [] { ListDetailsForm->reject(); });
            script.Then([&] {
                Look(seen, ListDetailsForm->ListView1);
                ListDetailsForm->reject();
            });
            MainForm->PMLV10ProductDetails->trigger();
            // A dialog that was never shown counts as closed.
            seen.open = script.Shows() == 1;
        } else if (place == "import") {
            // The import dialog is opened without a product, and the server is stopped inside it,
            // before its search button.
            ModalVisit(ImportForm, [] { ImportForm->QZShowModal(nullptr); }, [&] {
                stop();
                ImportForm->BitBtn3->click();
                Look(seen, ImportForm->ListView1);
            });
        } else if (place == "pictures") {
            stop();
            ModalVisit(TransProdImagesForm, [this] { TransProdImagesForm->QZShowModal(scene->home, 0); },
                       [&] { Look(seen, TransProdImagesForm->ListView1); });
        } else {
            // A mistyped place in the data stops the whole run rather than passing silently.
            qFatal("no such place: %s", qPrintable(place));
        }
        return seen;
    }

    // Restarts, reconnects, then processes pending events so the program settles before the next
    // read; harmless when the server was never stopped.
    void ServerBack()
    {
        server->Start();
        world->database.Reconnect();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        // Created after the server and dropped before it in cleanupTestCase.
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        // The database persists across tests, so transactions and contacts from earlier tests are
        // removed before the scene and the rows are rebuilt.
        Exec("DELETE FROM transactions");
        Exec("DELETE FROM contacts");
        scene = std::make_unique<EditorsScene>(*world);
        scene->Finalized();
        // One active and one deactivated contact, both private to the logged-in agent and
        // otherwise alike.
        for (const auto &[name, active] : {std::pair{"Dana", 1}, std::pair{"Vera", 0}})
            Exec(QString("INSERT INTO contacts (agent_id, active, public, firstname, lastname, country, city, "
                         "street_name) VALUES (%1, %2, 0, '%3', 'Pop', 'Peru', 'Lima', 'Sol')")
                     .arg(scene->ana)
                     .arg(active)
                     .arg(name));
        // A details row for the home product, so the details list and the import search find
        // something.
        Exec(QString("INSERT INTO product_details (product_id, country, city, street_name, price, currency) "
                     "VALUES (%1, 'Peru', 'Lima', 'Sol', 100, 'Euro')")
                 .arg(scene->home));
        // The picture's bytes go in through a bound value of a prepared query; on failure, the
        // driver's error text is shown.
        QSqlQuery picture(world->database.Connection());
        picture.prepare("INSERT INTO product_images (product_id, image_name, img) VALUES (?, 'a.gif', ?)");
        picture.addBindValue(scene->home);
        picture.addBindValue(TestPictures::Gif());
        QVERIFY2(picture.exec(), qPrintable(picture.lastError().text()));
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        // A test may end with the server stopped, so it is brought back before anything else is
        // torn down.
        ServerBack();
        prompt.reset();
        scene.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        server.reset();
    }

    void aFailedReadIsToldOnceAndReadAgainWhenTheServerIsBack_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("rows");    // read again once the server is back; none: a dialog that closes
        const QStringList countries{"Afghanistan"};
        QTest::newRow("the Contacts page's search") << "contacts" << "The contacts" << QStringList{"Dana"};
        QTest::newRow("the deactivated contacts at the dialog's showing")
            << "deactivated contacts shown" << "The deactivated contacts" << QStringList{"Vera"};
        QTest::newRow("the deactivated contacts' search")
            << "deactivated contacts searched" << "The deactivated contacts" << QStringList{"Vera"};
        // The lists are the dialog's own, told by their name: there is no contact to read.
        QTest::newRow("a new contact's country and state lists") << "new contact" << "The countries" << QStringList();
        // Only the leading entries are compared, via mid(0, size), so later rows in the list don't
        // matter.
        QTest::newRow("the Search tab's search") << "search" << "The agents" << QStringList{"Administrator", "Ana", "Other"};
        QTest::newRow("the details list of a product found")
            << "details list" << "The product details" << QStringList{"Country"};
        QTest::newRow("the import's search") << "import" << "The product details" << QStringList{"Home"};
        QTest::newRow("the pictures at the dialog's showing") << "pictures" << "The product's pictures" << QStringList{"a.gif"};
    }

    void aFailedReadIsToldOnceAndReadAgainWhenTheServerIsBack()
    {
        QFETCH(QString, place);
        QFETCH(QString, what);
        QFETCH(QStringList, rows);
        // First run with the server stopped: exactly one message, framed by the fixed opening and
        // closing text.
        Seen seen = Act(place, true);
        QCOMPARE(prompt->Texts().size(), 1);
        const QString text = prompt->Texts().first();
        QVERIFY2(text.startsWith(what + " could not be read from the database.\n\n"), qPrintable(text));
        QVERIFY2(text.endsWith("\n\nPlease try again."), qPrintable(text));
        if (rows.isEmpty()) {
            QVERIFY(!seen.open);
        } else {
            QVERIFY(!seen.enabled);
            QCOMPARE(seen.rows, QStringList());
        }

        // With the server back, the same action adds no message, so the count stays at one.
        ServerBack();
        seen = Act(place, false);
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY(seen.open);
        QVERIFY(seen.enabled);
        if (rows.isEmpty())
            QVERIFY(!seen.rows.isEmpty());
        else
            QCOMPARE(seen.rows.mid(0, rows.size()), rows);
    }

    // "Activate" writes the contact, then reads the dialog's list and the Contacts page's: the
    // write that fails is the one message, and both lists are left as unread.
    void anActionWhoseReadsFailIsToldOnce()
    {
        // The deactivated contact is chosen with the server up; stopping it just before the
        // activate button makes the write and both reads fail.
        ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); }, [this] {
            Choose(DeactivatedContactsForm->ListView1, "Vera");
            server->Stop();
            DeactivatedContactsForm->BitBtn4->click();
            QCOMPARE(prompt->Texts().size(), 1);
            QVERIFY(!DeactivatedContactsForm->ListView1->isEnabled());
            QCOMPARE(DeactivatedContactsForm->ListView1->topLevelItemCount(), 0);
        });
        // After the dialog closes, the Contacts page's list is disabled and empty as well, still
        // with a single message.
        QVERIFY(!MainForm->ListView11->isEnabled());
        QCOMPARE(MainForm->ListView11->topLevelItemCount(), 0);
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // A picture chosen in the pictures dialog whose row cannot be read: told, and no picture
    // stays in sight.
    void aPictureThatCannotBeReadIsToldAndNotShown()
    {
        ModalVisit(TransProdImagesForm, [this] { TransProdImagesForm->QZShowModal(scene->home, 0); }, [this] {
            QZListView *list = TransProdImagesForm->ListView1;
            QCOMPARE(list->topLevelItemCount(), 1);
            // A picture is put in first, so the null check below shows the failure cleared it, not
            // merely that nothing was loaded.
            TransProdImagesForm->Image1->SetPicture(QPixmap(7, 7));
            server->Stop();
            // Choosing the row triggers the read of the picture with the server stopped.
            list->setCurrentItem(list->topLevelItem(0));
            QCOMPARE(prompt->Texts().size(), 1);
            QVERIFY2(prompt->Texts().first().startsWith("The picture could not be read from the database.\n\n"),
                     qPrintable(prompt->Texts().first()));
            QVERIFY(TransProdImagesForm->Image1->Picture().isNull());
        });
    }

    void aRowThatIsGoneIsNoLongerOffered_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("row");       // as the list shows it
        QTest::addColumn<QString>("meanwhile"); // the second client's
        QTest::addColumn<QString>("told");
        const QString contactGone = "The contact no longer exists: it may have been deleted by another user.";
        const QString productGone = "The product no longer exists: it may have been finalized or deleted by another "
                                    "user.";
        QTest::newRow("a contact edited from the Contacts page")
            << "contact edited" << "Dana" << "DELETE FROM contacts WHERE firstname='Dana'" << contactGone;
        QTest::newRow("a contact edited from the deactivated contacts")
            << "deactivated contact edited" << "Vera" << "DELETE FROM contacts WHERE firstname='Vera'" << contactGone;
        QTest::newRow("a contact saved")
            << "contact saved" << "Dana" << "DELETE FROM contacts WHERE firstname='Dana'"
            << TContactDetailsForm::notSavedMessage;
        // Moving the contact to a far agent id takes it from the user, and the save gives the same
        // message as for a deleted contact.
        QTest::newRow("a contact saved after it was handed over")
            << "contact saved" << "Dana" << "UPDATE contacts SET agent_id=agent_id+1000 WHERE firstname='Dana'"
            << TContactDetailsForm::notSavedMessage;
        QTest::newRow("the details of a product deleted")
            << "product details" << "Home" << "DELETE FROM products WHERE product_name='Home'" << productGone;
        QTest::newRow("the pictures of a product deleted")
            << "pictures" << "Home" << "DELETE FROM products WHERE product_name='Home'" << productGone;
        // Deleting the transactions removes the finalized one the archived details belong to.
        QTest::newRow("the archived details of a finalized transaction deleted")
            << "archived product details" << "Sold" << "DELETE FROM transactions"
            << "The finalized transaction of product \"Sold\" no longer exists: it may have been deleted by another "
               "user.";
    }

    void aRowThatIsGoneIsNoLongerOffered()
    {
        QFETCH(QString, place);
        QFETCH(QString, row);
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        // What offers the row: the list it is chosen from, or the window behind the editor.
        std::function<QStringList()> offered;
        if (place.startsWith("contact")) {
            offered = [] { return Rows(MainForm->ListView11); };
        } else if (place.startsWith("deactivated")) {
            offered = [] { return Rows(DeactivatedContactsForm->ListView1); };
        } else if (place.startsWith("archived")) {
            // The refresh fills the list before it is first read.
            MainForm->PMLV9Refresh->trigger();
            offered = [] { return Rows(MainForm->ListView9); };
        } else {
            offered = [] {
                QStringList nodes;
                for (const QString &line : TreeReading::Outline(MainForm->TreeView1))
                    nodes << line.trimmed();
                return nodes;
            };
        }
        // Asserts that the row is offered before the second client's statement runs, so its
        // absence later can only come from that statement.
        const auto meanwhileThenOffered = [&] {
            QVERIFY2(offered().contains(row), qPrintable(offered().join(", ")));
            Exec(meanwhile);
        };

        if (place == "contact edited") {
            Choose(MainForm->ListView11, row);
            meanwhileThenOffered();
            // The editor is expected to close by itself, so ModalVisit reports it as not kept
            // open.
            QVERIFY(!ModalVisit(ContactDetailsForm, [] { MainForm->BitBtn59->click(); },
                                [] { QTRY_VERIFY_WITH_TIMEOUT(!ContactDetailsForm->isVisible(), 5000); }));
        } else if (place == "deactivated contact edited") {
            ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); }, [&] {
                Choose(DeactivatedContactsForm->ListView1, row);
                meanwhileThenOffered();
                QVERIFY(!ModalVisit(ContactDetailsForm, [] { DeactivatedContactsForm->BitBtn3->click(); },
                                    [] { QTRY_VERIFY_WITH_TIMEOUT(!ContactDetailsForm->isVisible(), 5000); }));
                // Checked inside the visit, since the deactivated list can be read only while its
                // dialog is open.
                QVERIFY2(!offered().contains(row), qPrintable(offered().join(", ")));
            });
        } else if (place == "contact saved") {
            Choose(MainForm->ListView11, row);
            // The editor opens normally; the row is changed while it is open, then save is
            // pressed.
            QVERIFY(ModalVisit(ContactDetailsForm, [] { MainForm->BitBtn59->click(); }, [&] {
                meanwhileThenOffered();
                ContactDetailsForm->BitBtn2->click();
            }));
        } else if (place == "product details" || place == "archived product details") {
            const bool archived = place.startsWith("archived");
            // Offered under the name its row shows.
            QVERIFY(EditorsScene::Open(
                ProductDetailsForm, archived ? EditorsScene::sold : scene->home, archived ? 1 : 0,
                [&] {
                    ProductDetailsForm->ComboBox1->setEditText("Peru");
                    ProductDetailsForm->Edit1->setText("Lima");
                    ProductDetailsForm->Edit3->setText("Sol");
                    ProductDetailsForm->Edit14->setText("100");
                    meanwhileThenOffered();
                    ProductDetailsForm->BitBtn2->click();
                },
                row));
        } else if (place == "pictures") {
            ModalVisit(TransProdImagesForm, [this] { TransProdImagesForm->QZShowModal(scene->home, 0); }, [&] {
                meanwhileThenOffered();
                TransProdImagesForm->AddImages1->trigger();
            });
        } else {
            qFatal("no such place: %s", qPrintable(place));
        }
        // Exactly the one expected message for the refused action.
        QCOMPARE(prompt->Told(), QStringList{told});
        // After the refusal, the view is read again and no longer lists the row.
        QVERIFY2(!offered().contains(row), qPrintable(offered().join(", ")));
    }
};

// Qt Test creates the application and runs each private slot, with init and cleanup around every
// test.
QTEST_MAIN(ReadFailuresTest)
#include "ReadFailuresTest.moc"
