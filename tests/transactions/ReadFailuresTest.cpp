#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZUnreadUnit.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/TcpRelay.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// How a list or pick list looks: its rows (entries of a combo), and "unread" when it is disabled
// as one that could not be read.
QString Looks(const QWidget *control)
{
    const auto *combo = qobject_cast<const QComboBox *>(control);
    const int rows = combo ? combo->count() : qobject_cast<const QTreeWidget *>(control)->topLevelItemCount();
    const bool unread = !control->isEnabled() && QZUnread::Is(control);
    return QString("%1 rows%2").arg(rows).arg(unread ? ", unread" : "");
}

// A place that an action of the user fills from the database: act takes the action (a modal
// dialog it shows is looked at while it is open, then closed) and calls look while the control is
// shown.
struct Place
{
    std::function<QWidget *()> control;
    std::function<void(const std::function<void()> &look)> act;
};

// An action of the main window, the control looked at when it is over.
Place OnMainWindow(QWidget *control, const std::function<void()> &action)
{
    return {[control] { return control; }, [action](const std::function<void()> &look) {
                action();
                QCoreApplication::processEvents();
                look();
            }};
}

// A dialog shown by an action of the main window, its control looked at while it is open; then,
// with within, an action inside it before the look.
Place InDialog(QDialog *dialog, QWidget *control, const std::function<void()> &show,
               const std::function<void()> &within = {})
{
    return {[control] { return control; }, [=](const std::function<void()> &look) {
                ModalVisit(dialog, show, [&] {
                    if (within)
                        within();
                    look();
                });
            }};
}
}

// A read that fails while the server is stopped, of a list or pick list of the transactions'
// windows that an action of the user fills: the user is told once that it could not be read,
// and the control is left empty and disabled rather than looking like an empty answer; the same
// action reads it again once the server is back.
class ReadFailuresTest : public QObject
{
    Q_OBJECT

    // A read that waits for a lock gives up after 2 s.
    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<PrivateServer> server;
    // The program reaches the server through the relay, which can make one statement fail.
    std::unique_ptr<TcpRelay> relay;
    std::unique_ptr<ScopedEnv> relayed;
    bool stopped = false;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int finalized = 0;
    // The server stops within the dialog, before the action taken there.
    bool stopInside = false;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // Nothing answers on the server's port, as without the relay.
    void StopServer()
    {
        server->Stop();
        if (!stopped)
            relay->Refuse();
        stopped = true;
    }

    void StartServer()
    {
        server->Start();
        if (stopped)
            relay->Start();
        stopped = false;
    }

    Place PlaceNamed(const QString &name)
    {
        TMainForm *form = MainForm;
        if (name == "finalized page")
            return OnMainWindow(form->ListView9, [form] { form->PMLV9Refresh->trigger(); });
        if (name == "contracts tab")
            return OnMainWindow(form->ListView8, [form] { form->PMLV8Refresh->trigger(); });
        if (name == "possible offers")
            return OnMainWindow(form->ListView6, [form] { form->BitBtn32->click(); });
        if (name == "taxes dialog")
            return InDialog(TaxesForm, TaxesForm->ListView1, [form] { form->BitBtn25->click(); });
        if (name == "taxes dialog's refresh")
            return InDialog(TaxesForm, TaxesForm->ListView1, [form] { form->BitBtn25->click(); }, [this] {
                if (stopInside)
                    StopServer();
                TaxesForm->BitBtn4->click();
            });
        if (name == "assign dialog")
            return InDialog(AssignContToTransForm, AssignContToTransForm->ListView1,
                            [form] { form->BitBtn23->click(); });
        if (name == "deactivated dialog")
            return InDialog(DeactivatedTransactionsForm, DeactivatedTransactionsForm->ListView1,
                            [form] { form->MMDeactivatedTransactions->trigger(); });
        if (name == "sub agents dialog")
            return InDialog(ExecutedTransactionsForm, ExecutedTransactionsForm->ListView1,
                            [form] { form->MMExecutedTransactions->trigger(); });
        qFatal("no such place: %s", qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        relay = std::make_unique<TcpRelay>();
        relayed = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_PORT", QByteArray::number(relay->Port()));
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        Exec("DELETE FROM tax");
        Exec("DELETE FROM contracts");
        const Seed seed(world->database);
        seed.Tax("Stamp", 0, "5");
        seed.Tax("VAT", 1, "19");
        seed.Contract("Lease", "lease");
        finalized = scene->Finalized("Keys");
        scene->TaxAndContract(scene->pairId);
        scene->TaxAndContract(finalized);
        const int deactivated = scene->Transaction(7003, scene->houses, 7004, scene->houses, 0);
        Exec(QString("UPDATE transactions SET executed=1 WHERE id=%1").arg(deactivated));
        // A counterpart that Cottage's search finds.
        scene->Price(scene->mansion, "100");
        Exec("INSERT INTO equations (name, equation) VALUES ('Double', '2*[PRICE]')");
        world->LogInAs(scene->ana);
        MainForm->RadioGroup2->SetItemIndex(2);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        relay->Rewrite({}, {});
        StartServer();
        world->database.Reconnect();
        QCoreApplication::processEvents();
        prompt.reset();
        Exec("DELETE FROM equations");
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        relayed.reset();
        relay.reset();
        server.reset();
    }

    void aListThatCannotBeReadIsToldAndLeftUnread_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("shown");   // a node of the transactions tree shown first, if any
        QTest::addColumn<QString>("what");
        QTest::newRow("the Finalized Transactions page's Refresh")
            << "finalized page" << "" << "The finalized transactions";
        QTest::newRow("the Contracts tab's Refresh") << "contracts tab" << "" << "The contracts";
        QTest::newRow("the Possible Offers page's search") << "possible offers" << "Cottage" << "The possible offers";
        QTest::newRow("the Taxes dialog at its showing") << "taxes dialog" << "" << "The taxes";
        QTest::newRow("the Taxes dialog's Refresh") << "taxes dialog's refresh" << "" << "The taxes";
        QTest::newRow("the Assign Contracts dialog at its showing") << "assign dialog" << "Shop" << "The contracts";
        QTest::newRow("the Deactivated Finalized Transactions dialog at its showing")
            << "deactivated dialog" << "" << "The finalized transactions";
        QTest::newRow("the Sub Agents Finalized Transactions dialog at its showing")
            << "sub agents dialog" << "" << "The finalized transactions";
    }

    void aListThatCannotBeReadIsToldAndLeftUnread()
    {
        QFETCH(QString, place);
        QFETCH(QString, shown);
        QFETCH(QString, what);
        if (!shown.isEmpty())
            TransactionsScene::Select(TransactionsScene::Node(shown));
        const Place at = PlaceNamed(place);
        QString read;
        at.act([&] { read = Looks(at.control()); });
        QVERIFY2(read.endsWith(" rows") && !read.startsWith("0 "), qPrintable(read));
        QCOMPARE(prompt->Texts(), QStringList());

        // A stop inside the dialog comes with the action there.
        stopInside = place.endsWith("refresh");
        if (!stopInside)
            StopServer();
        QString unread;
        at.act([&] { unread = Looks(at.control()); });
        stopInside = false;
        QCOMPARE(unread, QString("0 rows, unread"));
        QCOMPARE(prompt->Texts().size(), 1);
        const QString told = prompt->Texts().first();
        QVERIFY2(told.startsWith(what + " could not be read from the database.\n\n"), qPrintable(told));
        QVERIFY2(told.endsWith("\n\nPlease try again."), qPrintable(told));

        StartServer();
        QString again;
        at.act([&] { again = Looks(at.control()); });
        QCOMPARE(again, read);
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY(at.control()->isEnabled());
    }

    // The tabs are filled at login before the window is enabled: a list that could not be read
    // then is still greyed once the window is, until a read of it succeeds.
    void aListReadWhileItsWindowIsDisabledStaysUnread_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("what");
        QTest::newRow("the Contracts tab's list") << "contracts" << "The contracts";
        QTest::newRow("the Calculator page's equations") << "equations" << "The equations";
    }

    void aListReadWhileItsWindowIsDisabledStaysUnread()
    {
        QFETCH(QString, locked);
        QFETCH(QString, what);
        const bool contracts = locked == "contracts";
        const QWidget *list = contracts ? MainForm->ListView8 : MainForm->ListView7;
        // The window as the program starts: nobody logged in.
        mainConfig->ClearLoginState();
        MainForm->ApplyLoginState();
        QVERIFY(!MainForm->PageControl1->isEnabled());
        {
            const HeldTableLock lock(world->database.Name(), locked + " WRITE");
            world->LogInAs(scene->ana);
        }
        QVERIFY(MainForm->PageControl1->isEnabled());
        QCOMPARE(Looks(list), QString("0 rows, unread"));
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::Unread(what)});

        (contracts ? MainForm->PMLV8Refresh : MainForm->PMTV2Refresh)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Looks(list), QString("1 rows"));
        QVERIFY(list->isEnabled());
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // A product or pair of the tree that cannot be read: what the "Transaction" and "Transaction
    // Details" pages show of it and their buttons are greyed until a product of the tree is read.
    void aPageThatCannotBeReadIsGreyedUntilAProductIsRead()
    {
        const TMainForm *f = MainForm;
        const QList<QWidget *> pair{f->ListView2, f->ListView3, f->BitBtn20, f->BitBtn21, f->BitBtn22,
                                    f->Label27,   f->ListView4, f->BitBtn23, f->BitBtn24, f->Memo3,
                                    f->Label31,   f->ComboBox2, f->BitBtn26, f->BitBtn27, f->ListView5,
                                    f->Label35,   f->BitBtn28};
        const auto greyed = [&pair] {
            QStringList names;
            for (const QWidget *control : pair)
                if (!control->isEnabled())
                    names << control->objectName();
            return names.size() == pair.size() ? QStringList{"all"} : names;
        };
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        QCOMPARE(greyed(), QStringList());

        StopServer();
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith("The transaction could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));
        QCOMPARE(greyed(), QStringList{"all"});

        StartServer();
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(greyed(), QStringList());
        QVERIFY(f->ListView3->topLevelItemCount() > 0);
    }

    // The tree's menu "Refresh" reads the tree and the tab's lists: told once for all of them. A
    // tree that cannot be read stops the action, and the lists are read with it when it is next
    // used.
    void anActionThatReadsSeveralPlacesIsToldOnce_data()
    {
        QTest::addColumn<QString>("locked");   // held by another client; none: the server stops
        QTest::addColumn<QStringList>("looks");
        QTest::addColumn<QString>("told");
        QTest::newRow("the server stopped")
            << "" << QStringList{"0 nodes", "2 rows", "1 rows", "1 rows"} << "The transactions";
        QTest::newRow("the taxes and the equations held by another client")
            << "tax WRITE, equations WRITE" << QStringList{"1 nodes", "0 rows, unread", "0 rows, unread", "1 rows"}
            << "The taxes";
    }

    void anActionThatReadsSeveralPlacesIsToldOnce()
    {
        QFETCH(QString, locked);
        QFETCH(QStringList, looks);
        QFETCH(QString, told);
        const auto looked = [] {
            QStringList all{QString("%1 nodes").arg(MainForm->TreeView2->topLevelItemCount())};
            for (const QWidget *list : {static_cast<QWidget *>(MainForm->ComboBox2),
                                        static_cast<QWidget *>(MainForm->ListView7),
                                        static_cast<QWidget *>(MainForm->ListView9)})
                all << Looks(list);
            return all;
        };
        const QStringList read = looked();
        QCOMPARE(read, (QStringList{"1 nodes", "2 rows", "1 rows", "1 rows"}));

        {
            const auto lock =
                locked.isEmpty() ? nullptr : std::make_unique<HeldTableLock>(world->database.Name(), locked);
            if (locked.isEmpty())
                StopServer();
            MainForm->PMTV2Refresh->trigger();
            QCoreApplication::processEvents();
        }
        QCOMPARE(looked(), looks);
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(told + " could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));

        StartServer();
        MainForm->PMTV2Refresh->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(looked(), read);
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // A transaction's list read again after a change of it, which the statement of that read alone
    // fails: the change is made, the list says that it could not be read, and no totals are made
    // up from it; the list is read with its page or dialog again.
    void aListReadAfterAChangeThatCannotBeReadIsToldAndLeftUnread_data()
    {
        QTest::addColumn<bool>("dialog");   // the finalized transaction's dialog, else the Transaction Details page
        QTest::addColumn<bool>("taxes");    // a tax added, else a contract assigned
        QTest::newRow("the page's taxes") << false << true;
        QTest::newRow("the page's contracts") << false << false;
        QTest::newRow("the dialog's taxes") << true << true;
        QTest::newRow("the dialog's contracts") << true << false;
    }

    void aListReadAfterAChangeThatCannotBeReadIsToldAndLeftUnread()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, taxes);
        const int id = dialog ? finalized : scene->pairId;
        TTransactionDetailsForm *form = TransactionDetailsForm;
        QZListView *list = dialog ? (taxes ? form->ListView4 : form->ListView3)
                                  : (taxes ? MainForm->ListView5 : MainForm->ListView4);
        QLabel *totals = dialog ? form->Label3 : MainForm->Label35;
        const auto change = [&] {
            if (taxes) {
                QComboBox *combo = dialog ? form->ComboBox1 : MainForm->ComboBox2;
                combo->setCurrentIndex(combo->findText("Stamp"));
                (dialog ? form->BitBtn5 : MainForm->BitBtn27)->click();
                return;
            }
            ModalVisit(AssignContToTransForm, [&] { (dialog ? form->BitBtn3 : MainForm->BitBtn23)->click(); }, [] {
                AssignContToTransForm->ListView1->topLevelItem(0)->setSelected(true);
                AssignContToTransForm->BitBtn2->click();
            });
        };
        QString unread, again, totalsShown;
        // The next showing of the transaction reads it again.
        const auto show = [&](const std::function<void()> &inside) {
            if (dialog) {
                ModalVisit(form, [&] { form->QZShowModal(finalized, TransactionsScene::finalizedMain,
                                                         TransactionsScene::finalizedSecond); },
                           inside);
                return;
            }
            TransactionsScene::Select(TransactionsScene::Node("Cottage"));
            TransactionsScene::Select(TransactionsScene::Node("Shop"));
            inside();
        };
        show([&] {
            QCOMPARE(Looks(list), QString("1 rows"));
            relay->Rewrite(taxes ? "name FROM trans_tax " : "name FROM trans_contracts ",
                           taxes ? "name FROM trans_tXx " : "name FROM trans_contrXcts ");
            change();
            relay->Rewrite({}, {});
            unread = Looks(list);
            totalsShown = totals->text();
        });
        QCOMPARE(unread, QString("0 rows, unread"));
        if (taxes)
            QCOMPARE(totalsShown, QString());
        const QString table = taxes ? "trans_tax" : "trans_contracts";
        QCOMPARE(world->database.Scalar(QString("SELECT COUNT(*) FROM %1 WHERE transaction_id=%2").arg(table).arg(id))
                     .toInt(),
                 2);
        QCOMPARE(prompt->Texts().size(), 1);
        const QString what = taxes ? "The transaction's taxes" : "The transaction's contracts";
        QVERIFY2(prompt->Texts().first().startsWith(what + " could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));

        show([&] { again = Looks(list); });
        QCOMPARE(again, QString("2 rows"));
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // The price or the currency beside a transaction's taxes cannot be read, the statement of that
    // read alone failing: no price or totals are made up. The dialog that shows a finalized
    // transaction closes with the transaction told as unread; the totals read again after a tax
    // was added are left empty and told.
    void aPriceOrCurrencyThatCannotBeReadIsNotShown_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("statement");     // what the failing statement holds
        QTest::addColumn<QString>("told");
        QTest::newRow("the dialog's price at its showing")
            << "dialog" << "price FROM trans_product_details" << "The transaction";
        QTest::newRow("the page's totals after a tax") << "page's tax" << "currency FROM product_details"
                                                       << "The product's currency";
        QTest::newRow("the dialog's totals after a tax") << "dialog's tax" << "currency FROM trans_product_details"
                                                         << "The product's currency";
    }

    void aPriceOrCurrencyThatCannotBeReadIsNotShown()
    {
        QFETCH(QString, place);
        QFETCH(QString, statement);
        QFETCH(QString, told);
        TTransactionDetailsForm *form = TransactionDetailsForm;
        const QByteArray failing = statement.toLatin1();
        const QByteArray instead = QByteArray(failing).replace("details", "detailX");
        QString price = "not looked at", totals = "not looked at";
        bool closed = false;    // the dialog closed of itself
        if (place == "page's tax") {
            TransactionsScene::Select(TransactionsScene::Node("Shop"));
            relay->Rewrite(failing, instead);
            MainForm->ComboBox2->setCurrentIndex(MainForm->ComboBox2->findText("Stamp"));
            MainForm->BitBtn27->click();
            relay->Rewrite({}, {});
            price = MainForm->Label31->text();
            totals = MainForm->Label35->text();
        } else {
            ModalVisit(
                form,
                [&] {
                    if (place == "dialog")
                        relay->Rewrite(failing, instead);
                    form->QZShowModal(finalized, TransactionsScene::finalizedMain, TransactionsScene::finalizedSecond);
                },
                [&] {
                    if (place == "dialog's tax") {
                        relay->Rewrite(failing, instead);
                        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("Stamp"));
                        form->BitBtn5->click();
                    }
                    if (place == "dialog") {
                        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
                        closed = true;
                    }
                    price = form->Label2->text();
                    totals = form->Label3->text();
                });
            relay->Rewrite({}, {});
        }
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(told + " could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));
        if (place == "dialog") {
            QVERIFY(closed);
        } else {
            QCOMPARE(price, QString());
            QCOMPARE(totals, QString());
        }
    }

    // The catalogue of taxes alone cannot be read (another client holds it): the pick list says
    // so, and what else the action shows is shown.
    void aPickListThatCannotBeReadIsToldAndLeftUnread_data()
    {
        QTest::addColumn<bool>("dialog");   // the finalized transaction's dialog at its showing, else the tab's Refresh
        QTest::newRow("the Transaction Details page") << false;
        QTest::newRow("the transaction-details dialog") << true;
    }

    void aPickListThatCannotBeReadIsToldAndLeftUnread()
    {
        QFETCH(bool, dialog);
        QComboBox *combo = dialog ? TransactionDetailsForm->ComboBox1 : MainForm->ComboBox2;
        QString looked;
        QString details;
        const auto act = [&] {
            if (!dialog) {
                MainForm->PMTV2Refresh->trigger();
                QCoreApplication::processEvents();
                looked = Looks(combo);
                details = QString::number(MainForm->TreeView2->topLevelItemCount());
                return;
            }
            ModalVisit(TransactionDetailsForm,
                       [this] {
                           TransactionDetailsForm->QZShowModal(finalized, TransactionsScene::finalizedMain,
                                                               TransactionsScene::finalizedSecond);
                       },
                       [&] {
                           looked = Looks(combo);
                           details = TransactionDetailsForm->Memo1->toPlainText();
                       });
        };
        {
            const HeldTableLock lock(world->database.Name(), "tax WRITE");
            act();
        }
        QCOMPARE(looked, QString("0 rows, unread"));
        QCOMPARE(details, QString(dialog ? "Keys" : "1"));
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::Unread("The taxes")});

        act();
        QCOMPARE(looked, QString("2 rows"));
        QVERIFY(combo->isEnabled());
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // The rename dialog shows one name: one it cannot read is told, and it closes with nothing to
    // rename.
    void aRenameDialogThatCannotReadItsNameCloses()
    {
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        StopServer();
        QVERIFY(!ModalVisit(TransRenameProdForm, [] { MainForm->PMLV2Rename->trigger(); },
                            [] { QTRY_VERIFY_WITH_TIMEOUT(!TransRenameProdForm->isVisible(), 5000); }));
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith("The product could not be read from the database.\n\n"),
                 qPrintable(prompt->Texts().first()));
        QVERIFY(TransRenameProdForm->Edit1->text().isEmpty());
    }
};

QTEST_MAIN(ReadFailuresTest)
#include "ReadFailuresTest.moc"
