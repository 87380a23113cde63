/*
 * Drives the assign-contracts dialog and the contract list of the Transaction Details page end to
 * end against a real database. One program world serves every case. Each case gets a fresh scene,
 * an emptied contracts table, a scripted prompt that records the texts it was shown and answers as
 * told, and a login. The helpers seed templates or a transaction's copies through Seed, read the
 * copies back as one id-ordered string, and open the dialog modally through ModalVisit, whose
 * result tells whether the dialog was still open after the scripted steps.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZMainFormContractsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace
{
// Shared by the dialog's main-window mode and by the page's own refusal, which both show this text
// when nothing is opened.
const QString noTransaction = "There is no transaction opened.";

// Must match the program's question character for character, since the cases compare whole prompt
// texts.
QString OverwriteQuestion(const QString &name)
{
    return "Contract \"" + name + "\" is already assigned to this transaction.\n\nDo you want to overwrite it?";
}

// The page's rows, sorted: the list keeps the database's order.
QStringList PageRows()
{
    QStringList rows = ListReading::Rows(MainForm->ListView4);
    // Sorted without case, so a copy named "B.TXT" sorts after "a.txt", as the expectations
    // assume.
    rows.sort(Qt::CaseInsensitive);
    return rows;
}

// The template names that the Contracts tab offers.
QStringList TemplatesOffered()
{
    QStringList names;
    for (const QString &row : ListReading::Rows(MainForm->ListView8))
        names << row.section('|', 1);
    return names;
}

// Selects the dialog's rows of those template names.
void Choose(const QStringList &names)
{
    QZListView *list = AssignContToTransForm->ListView1;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        list->topLevelItem(index)->setSelected(names.contains(list->topLevelItem(index)->text(1)));
}
}

// The assign dialog over the Transaction Details page's contract list: the server copies
// templates into a transaction; the fixture's own connection plays a second client.
class AssignContractsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    int Template(const QString &name, const QByteArray &content) const
    {
        // Returns the template's id, which the dialog's rows carry in their item info.
        return Seed(world->database).Contract(name, content);
    }

    int Copy(const QString &name, const QByteArray &content, int transactionId = 0) const
    {
        // A transaction id of zero stands for the opened pair, so another id is passed only to
        // seed a copy belonging to a different transaction.
        return Seed(world->database).Contract(name, content, transactionId ? transactionId : scene->pairId);
    }

    // The transaction's copies as "name=content" by id.
    QString Copies(int transactionId = 0) const
    {
        // Ordered by id, so an overwritten copy keeps its place; with no rows the NULL result
        // reads as an empty string, which cases compare with QString().
        return Scalar(QString("SELECT GROUP_CONCAT(CONCAT(name, '=', IFNULL(contract, 'NULL')) ORDER BY id "
                              "SEPARATOR ' ') FROM trans_contracts WHERE transaction_id=%1")
                          .arg(transactionId ? transactionId : scene->pairId))
            .toString();
    }

    // Making the shop's node current shows the scene's pair on the page, so Assign has a
    // transaction to copy into.
    static void ShowShop() { MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Shop")); }

    // The dialog shown from the page's "Assign"; true when it was still open after inside.
    static bool FromThePage(const std::function<void()> &inside)
    {
        // The page's Assign button opens the dialog, and inside runs while it is modal.
        return ModalVisit(AssignContToTransForm, [] { MainForm->BitBtn23->click(); }, inside);
    }

    // The dialog's rows chosen, then "Assign".
    static bool AssignFromThePage(const QStringList &names)
    {
        return FromThePage([names] {
            Choose(names);
            AssignContToTransForm->BitBtn2->click();
        });
    }

private Q_SLOTS:
    // One world for the whole run; cases are kept apart by what init resets, not by a new
    // database.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        // Templates from earlier cases are removed so each case offers only what it seeds.
        Exec("DELETE FROM contracts");
        // A fresh prompt per case, so Texts() and requests hold only this case's messages.
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theWindowIsMadeAtItsPlaceInTheStartupOrder()
    {
        QCOMPARE(ProgramWorld::RegisteredAmong({13}), QList<int>{13});
        QVERIFY(AssignContToTransForm);
        QVERIFY(!AssignContToTransForm->isVisible());
        QCOMPARE(AssignContToTransForm->windowTitle(), QString("Assign Contracts to a Transaction"));
        QTreeWidgetItem *header = AssignContToTransForm->ListView1->headerItem();
        QCOMPARE((QStringList{header->text(0), header->text(1)}), (QStringList{"Id", "Contract Name"}));
        QCOMPARE(AssignContToTransForm->BitBtn1->text(), QString("Close"));
        QCOMPARE(AssignContToTransForm->BitBtn2->text(), QString("Assign"));
    }

    void theDialogListsTheTemplatesAndCopiesTheirBytes()
    {
        // All 256 byte values, so the check below catches any text conversion of the stored
        // contract.
        QByteArray binary;
        for (int value = 0; value < 256; ++value)
            binary.append(char(value));
        Template("sale.rtf", binary);
        Template("annex.txt", "annex");
        const int lease = Template("Lease.doc", "lease");
        ShowShop();
        QStringList listed;
        QZItemInfo info;
        // False means the dialog closed itself after a successful Assign.
        QVERIFY(!FromThePage([&] {
            listed = ListReading::Rows(AssignContToTransForm->ListView1);
            // Row 1 of the name-ordered list is Lease.doc, whose info must lead to its template
            // row.
            info = QZListView::Info(AssignContToTransForm->ListView1->topLevelItem(1));
            Choose({"sale.rtf", "annex.txt"});
            AssignContToTransForm->BitBtn2->click();
        }));
        // The leading numbers follow name order without case, not the order in which the templates
        // were seeded.
        QCOMPARE(listed, (QStringList{"1|annex.txt", "2|Lease.doc", "3|sale.rtf"}));
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.id, lease);
        QCOMPARE(info.tableName, QString("contracts"));
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Scalar(QString("SELECT contract FROM trans_contracts WHERE name='sale.rtf' AND transaction_id=%1")
                            .arg(scene->pairId))
                     .toByteArray(),
                 binary);
        QCOMPARE(PageRows(), (QStringList{"annex.txt", "sale.rtf"}));
        const QTreeWidgetItem *first = MainForm->ListView4->topLevelItem(0);
        const QZItemInfo row = QZListView::Info(first);
        QCOMPARE(row.valid, 1);
        // A page row carries the copy's own id and transaction, not the template's.
        QCOMPARE(row.id, Scalar("SELECT id FROM trans_contracts WHERE name='" + first->text(0) + "'").toInt());
        QCOMPARE(row.transactionId, scene->pairId);
        QCOMPARE(row.tableName, QString("trans_contracts"));
        // Closed, the dialog is reset.
        QCOMPARE(AssignContToTransForm->mode, 0);
        QCOMPARE(AssignContToTransForm->transactionId, 0);
        QCOMPARE(AssignContToTransForm->ListView1->topLevelItemCount(), 0);
    }

    void anAssignedNameIsOverwrittenOnlyAfterAYes_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QString>("copies");
        QTest::newRow("yes") << Prompt::Answer::Yes << "lease=new";
        QTest::newRow("no") << Prompt::Answer::No << "lease=old";
    }

    void anAssignedNameIsOverwrittenOnlyAfterAYes()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QString, copies);
        Template("Lease", "new");
        // Named in lower case: the name match ignores case, and an overwrite keeps this row's id
        // and name, changing only its content.
        const int id = Copy("lease", "old");
        // A same-named copy of another transaction must stay untouched whatever the answer.
        Copy("lease", "another transaction's", scene->pairId + 1);
        ShowShop();
        prompt->Answer(answer);
        QVERIFY(!AssignFromThePage({"Lease"}));
        QCOMPARE(prompt->Texts(), QStringList{OverwriteQuestion("Lease")});
        // YesNoCancel: the third answer, Cancel, is tried in the next case.
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::YesNoCancel);
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(Copies(), copies);
        QCOMPARE(Scalar("SELECT id FROM trans_contracts WHERE contract IN ('new', 'old')").toInt(), id);
        QCOMPARE(Copies(scene->pairId + 1), QString("lease=another transaction's"));
    }

    void cancelKeepsWhatWasCopiedAndClosesTheDialog()
    {
        // Each template's content is its own name, which is why a.txt's copy reads "a.txt=a.txt".
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            Template(name, name.toLatin1());
        Copy("B.TXT", "old");
        ShowShop();
        // Cancel at b.txt's question stops the run: a.txt, copied before it, stays; c.txt is never
        // copied; B.TXT keeps its old content.
        prompt->Answer(Prompt::Answer::Cancel);
        QVERIFY(!AssignFromThePage({"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(prompt->Texts(), QStringList{OverwriteQuestion("b.txt")});
        QCOMPARE(Copies(), QString("B.TXT=old a.txt=a.txt"));
        QCOMPARE(PageRows(), (QStringList{"a.txt", "B.TXT"}));
    }

    void nothingChosenKeepsTheDialogOpen()
    {
        Template("a.txt", "a");
        ShowShop();
        // True: with nothing selected, Assign neither asks nor copies and leaves the dialog open.
        QVERIFY(FromThePage([] { AssignContToTransForm->BitBtn2->click(); }));
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Copies(), QString());
    }

    void aDoubleClickAssigns()
    {
        Template("a.txt", "a");
        ShowShop();
        QVERIFY(!FromThePage([] {
            QZListView *list = AssignContToTransForm->ListView1;
            list->topLevelItem(0)->setSelected(true);
            // The signal is emitted directly on column 1, without simulating mouse clicks on the
            // row.
            Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 1);
        }));
        QCOMPARE(Copies(), QString("a.txt=a"));
        QCOMPARE(PageRows(), QStringList{"a.txt"});
    }

    void aTemplateGoneAfterTheListWasFilledWritesNothing_data()
    {
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<QString>("copies");
        QTest::newRow("new copy") << false << "b.txt=b";
        QTest::newRow("overwrite") << true << "a.txt=old b.txt=b";
    }

    void aTemplateGoneAfterTheListWasFilledWritesNothing()
    {
        QFETCH(bool, assigned);
        QFETCH(QString, copies);
        Template("a.txt", "a");
        Template("b.txt", "b");
        if (assigned)
            Copy("a.txt", "old");
        ShowShop();
        // The Contracts tab is filled before the template vanishes, so the last check shows that
        // it was refreshed afterwards.
        mainFormContracts->InitList();
        QCOMPARE(TemplatesOffered(), (QStringList{"a.txt", "b.txt"}));
        prompt->Answer(Prompt::Answer::Yes);
        QVERIFY(!FromThePage([this] {
            // Deleted through the fixture's own connection after the dialog listed it, as a second
            // client would.
            Exec("DELETE FROM contracts WHERE name='a.txt'");
            Choose({"a.txt", "b.txt"});
            AssignContToTransForm->BitBtn2->click();
        }));
        QStringList texts{"Contract \"a.txt\" is not anymore available."};
        // With a copy already present, the overwrite question comes first and a Yes leads to the
        // missing-template notice; a.txt's old copy survives and b.txt is still copied.
        if (assigned)
            texts.prepend(OverwriteQuestion("a.txt"));
        QCOMPARE(prompt->Texts(), texts);
        QCOMPARE(Copies(), copies);
        // The Contracts tab no longer offers it either.
        QCOMPARE(TemplatesOffered(), QStringList{"b.txt"});
    }

    void withoutATransactionNothingIsCopied_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("main window") << 0 << noTransaction;
        QTest::newRow("details dialog") << 1 << "There is no transaction selected.";
    }

    void withoutATransactionNothingIsCopied()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        Template("a.txt", "a");
        // Nothing opened is shown on the page.
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        // Transaction 0 in either mode: each mode refuses with its own message, and the dialog
        // stays open.
        QVERIFY(ModalVisit(AssignContToTransForm, [mode] { AssignContToTransForm->QZShowModal(mode, 0); }, [] {
            Choose({"a.txt"});
            AssignContToTransForm->BitBtn2->click();
        }));
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_contracts").toInt(), 0);
    }

    void theDetailsDialogsModeCopiesIntoItsTransaction()
    {
        Template("a.txt", "a");
        // A finalized transaction, distinct from the pair shown on the page.
        const int finalized = scene->Finalized();
        ShowShop();
        // Mode 1 copies into the given transaction even while the shop's pair is on the page, and
        // leaves the page's list empty.
        QVERIFY(!ModalVisit(AssignContToTransForm, [finalized] { AssignContToTransForm->QZShowModal(1, finalized); },
                            [] {
                                Choose({"a.txt"});
                                AssignContToTransForm->BitBtn2->click();
                            }));
        QCOMPARE(Copies(finalized), QString("a.txt=a"));
        QCOMPARE(Copies(), QString());
        QCOMPARE(PageRows(), QStringList());
    }

    void thePageRefusesTheDialogWithoutAnOpenedTransaction()
    {
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        // The menu entry checks for an opened transaction before showing the dialog, so no modal
        // visit is needed.
        MainForm->PMLV4Assign->trigger();
        QCOMPARE(prompt->Texts(), QStringList{noTransaction});
        QVERIFY(!AssignContToTransForm->isVisible());
    }

    void thePagesListShowsTheTransactionsCopies()
    {
        Copy("b.txt", "b");
        Copy("a.txt", "a");
        // Another transaction's copy must not appear on the page.
        Copy("other.txt", "o", scene->pairId + 1);
        ShowShop();
        QCOMPARE(PageRows(), (QStringList{"a.txt", "b.txt"}));
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        QCOMPARE(PageRows(), QStringList());
    }

    void thePageDeletesItsCopiesAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QString>("copies");
        QTest::newRow("button, yes") << false << Prompt::Answer::Yes << "b.txt=b";
        QTest::newRow("menu, yes") << true << Prompt::Answer::Yes << "b.txt=b";
        QTest::newRow("no") << false << Prompt::Answer::No << "a.txt=a b.txt=b c.txt=c";
    }

    void thePageDeletesItsCopiesAfterTheQuestion()
    {
        QFETCH(bool, byMenu);
        QFETCH(Prompt::Answer, answer);
        QFETCH(QString, copies);
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            Copy(name, name.left(1).toLatin1());
        // A template with a copy's name must survive the deletion of that copy; the template count
        // below checks it.
        Template("a.txt", "template");
        ShowShop();
        for (int index = 0; index < MainForm->ListView4->topLevelItemCount(); ++index) {
            QTreeWidgetItem *row = MainForm->ListView4->topLevelItem(index);
            // Every row but b.txt is selected, so a Yes leaves only b.txt.
            row->setSelected(row->text(0) != "b.txt");
        }
        prompt->Answer(answer);
        if (byMenu)
            MainForm->PMLV4Delete->trigger();
        else
            MainForm->BitBtn24->click();
        QCOMPARE(prompt->Texts(), QStringList{"You choose to delete one or more contracts assigned to the current "
                                              "transaction.\n\nDo you want to continue?"});
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(Copies(), copies);
        // The page must match the database: the expected names are the copies with each "=content"
        // cut off.
        QCOMPARE(PageRows().join(' '), copies.split(' ').replaceInStrings(QRegularExpression("=.*"), "").join(' '));
        QCOMPARE(Scalar("SELECT COUNT(*) FROM contracts").toInt(), 1);
        // Nothing selected.
        MainForm->ListView4->clearSelection();
        // With no selection, the delete asks nothing and only requests a selection.
        MainForm->BitBtn24->click();
        QCOMPARE(prompt->Texts().last(), QString("Please select a contract."));
    }
};

QTEST_MAIN(AssignContractsTest)
#include "AssignContractsTest.moc"
