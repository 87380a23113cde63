#include "calculator/AddEquationUnit.h"
#include "calculator/EqRequestVariableValUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingEditors.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
const QString token = "${PRODUCT_PRICE}";

// Runs the user's press: while a second client holds a lock on the table the check reads, or
// as it is.
using Locked = std::function<void(const std::function<void()> &press)>;
// Brings the program to the user's action and makes it, its press through locked.
using Action = std::function<void(const Locked &locked)>;

void SelectRow(QTreeWidget *list, int column, const QString &text)
{
    list->clearSelection();
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        if (list->topLevelItem(index)->text(column) == text)
            list->topLevelItem(index)->setSelected(true);
}

void ShowShop()
{
    TransactionsScene::Select(TransactionsScene::Node("Shop"));
}

// The catalogue's "Stamp" added to the shown transaction of Shop.
void AddStampToShop(const Locked &locked)
{
    mainFormTransactions->FillCombobox2();
    ShowShop();
    MainForm->ComboBox2->setCurrentIndex(MainForm->ComboBox2->findText("Stamp"));
    locked([] { MainForm->BitBtn27->click(); });
}

// The equation editor shown by show, a name and a text typed, and saved.
void SaveInEditor(const std::function<void()> &show, const QString &name, const QString &text, const Locked &locked)
{
    ModalVisit(AddEquationForm, show, [&] {
        AddEquationForm->Edit1->setText(name);
        AddEquationForm->Memo1->setPlainText(text);
        locked([] { AddEquationForm->BitBtn21->click(); });
    });
}

Action NewEquation(const QString &name)
{
    return [name](const Locked &locked) { SaveInEditor([] { MainForm->BitBtn36->click(); }, name, "1+2", locked); };
}

void EditKept(const Locked &locked)
{
    SelectRow(MainForm->ListView7, 1, "Kept");
    SaveInEditor([] { MainForm->BitBtn35->click(); }, "Edited", "6", locked);
}

void DeleteKept(const Locked &locked)
{
    SelectRow(MainForm->ListView7, 1, "Kept");
    locked([] { MainForm->BitBtn34->click(); });
}
}

Q_DECLARE_METATYPE(Action)

// The checks that read the database before they decide, each while a second client holds a
// write lock on the table it reads, past the time the program's session waits for a lock: the
// user is told that it could not be read, and nothing else (no answer made up from the failure,
// no question, no second message), and nothing is written. Then the writes of the equations
// that the server refuses: told, where they were not before.
class UnreadChecksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> folder;

    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // Every table the actions may write.
    QString Everything() const
    {
        return QStringList{
            Rows("SELECT id, agent_id, type, public, transaction_type, transaction_executed, trs_associated_id "
                 "FROM products ORDER BY id"),
            Rows("SELECT id, main_id, second_id, executed FROM transactions ORDER BY id"),
            Rows("SELECT product_id, price FROM product_details ORDER BY product_id"),
            Rows("SELECT id, name, type, value FROM tax ORDER BY id"),
            Rows("SELECT id, transaction_id, name, type, value FROM trans_tax ORDER BY id"),
            Rows("SELECT id, name, LENGTH(contract) FROM contracts ORDER BY id"),
            Rows("SELECT id, transaction_id, name, LENGTH(contract) FROM trans_contracts ORDER BY id"),
            Rows("SELECT id, cyclic, name, equation FROM equations ORDER BY id")}
            .join("|");
    }

    // Runs the press, and what it sets off once it has returned; only what these tell is kept.
    void Press(const std::function<void()> &press) const
    {
        prompt->requests.clear();
        press();
        QTest::qWait(100);
    }

    // Press while a second client holds a write lock on table, with the program's session giving
    // up a wait for a lock after 1 s instead of at the settings' timeout.
    void PressWhileLocked(const QString &table, const std::function<void()> &press) const
    {
        const int wait = QZSql::FirstRow<int>("SELECT @@SESSION.lock_wait_timeout AS wait", {},
                                              [](const QZRow &row) { return row.Int("wait"); })
                             .value();
        QZSql::Execute("SET SESSION lock_wait_timeout = 1", {});
        {
            const HeldTableLock lock(world->database.Name(), table + " WRITE");
            Press(press);
        }
        QZSql::Execute(QString("SET SESSION lock_wait_timeout = %1").arg(wait), {});
    }

    // A file of the temporary folder with that content.
    QString File(const QString &name, const QByteArray &content) const
    {
        const QString path = folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        for (const char *sql : {"DELETE FROM tax", "DELETE FROM contracts", "DELETE FROM equations"})
            world->database.Exec(sql);
        // A row in each table, which must stay as it is.
        const Seed seed(world->database);
        seed.Tax("Stamp", 0, "10");
        seed.Contract("sale.rtf", "sale");
        scene->TaxAndContract(scene->pairId);
        world->database.Exec("INSERT INTO equations (cyclic, name, equation) VALUES (0, 'Kept', '1')");
        world->database.Exec("INSERT INTO equations (cyclic, name, equation) VALUES (0, 'Priced', '2*" + token + "')");
        scene->Price(scene->cottage, "100");
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        TaxesForm->reject();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aCheckThatCannotReadTellsItAndStops_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("what");
        QTest::addColumn<Action>("action");
        QTest::newRow("Open: the main product's price")
            << "product_details" << "The product's price" << Action([this](const Locked &locked) {
                   TransactionsScene::Select(TransactionsScene::Node("Mansion"));
                   prompt->Answer(Prompt::Answer::Yes);
                   TransactionsScene::DropOn(TransactionsScene::Node("Cottage"));
                   locked([] { MainForm->BitBtn22->click(); });
               });
        QTest::newRow("a drop: whether the products are in a transaction")
            << "products" << "The products" << Action([](const Locked &locked) {
                   TransactionsScene::Select(TransactionsScene::Node("Mansion"));
                   locked([] { TransactionsScene::DropOn(TransactionsScene::Node("Cottage")); });
               });
        QTest::newRow("the Taxes form's Save: whether the name is stored")
            << "tax" << "The taxes" << Action([this](const Locked &locked) {
                   world->LogInAs(1);
                   TaxesForm->show();
                   TaxesForm->Edit1->setText("VAT");
                   TaxesForm->Edit2->setText("19");
                   TaxesForm->ComboBox1->setCurrentIndex(1);
                   locked([] { TaxesForm->BitBtn2->click(); });
               });
        QTest::newRow("a tax added to the transaction: whether it is assigned")
            << "trans_tax" << "The transaction's taxes" << Action(AddStampToShop);
        QTest::newRow("a tax added to the transaction: the catalogue's row")
            << "tax" << "The taxes" << Action(AddStampToShop);
        QTest::newRow("a contract template added: whether the name is stored")
            << "contracts" << "The contracts" << Action([this](const Locked &locked) {
                   world->LogInAs(1);
                   prompt->Pick({File("lease.doc", "lease")});
                   locked([] { MainForm->BitBtn39->click(); });
               });
        QTest::newRow("contracts assigned: whether the transaction has the name")
            << "trans_contracts" << "The transaction's contracts" << Action([](const Locked &locked) {
                   ShowShop();
                   ModalVisit(AssignContToTransForm, [] { MainForm->BitBtn23->click(); },
                              [&locked] {
                                  SelectRow(AssignContToTransForm->ListView1, 1, "sale.rtf");
                                  locked([] { AssignContToTransForm->BitBtn2->click(); });
                              });
               });
        QTest::newRow("a new equation saved: whether the name is stored")
            << "equations" << "The equations" << NewEquation("Fee");
        QTest::newRow("an edited equation saved: whether another has the name")
            << "equations" << "The equations" << Action(EditKept);
        QTest::newRow("an equation computed on the selected product's price")
            << "product_details" << "The product's price" << Action([](const Locked &locked) {
                   TransactionsScene::Select(TransactionsScene::Node("Cottage"));
                   SelectRow(MainForm->ListView7, 1, "Priced");
                   ModalVisit(EqRequestVariableValForm, [] { MainForm->BitBtn33->click(); },
                              [&locked] {
                                  EqRequestVariableValForm->CheckBox1->setChecked(true);
                                  locked([] { EqRequestVariableValForm->BitBtn2->click(); });
                              });
               });
    }

    void aCheckThatCannotReadTellsItAndStops()
    {
        QFETCH(QString, table);
        QFETCH(QString, what);
        QFETCH(Action, action);
        const RecordingEditors editors;
        const QString before = Everything();
        action([this, &table](const std::function<void()> &press) { PressWhileLocked(table, press); });
        QCOMPARE(prompt->Told(), QStringList{HeldTableLock::Unread(what)});
        QCOMPARE(editors.calls, QStringList());
        QCOMPARE(Everything(), before);
    }

    // The check's read works; the server refuses the write after it.
    void aRefusedWriteOfAnEquationIsTold_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<Action>("action");
        QTest::newRow("a new equation") << "INSERT" << NewEquation("Fee");
        QTest::newRow("a stored name saved again") << "UPDATE" << NewEquation("Kept");
        QTest::newRow("an edited equation") << "UPDATE" << Action(EditKept);
        QTest::newRow("a deleted equation") << "DELETE" << Action(DeleteKept);
    }

    void aRefusedWriteOfAnEquationIsTold()
    {
        QFETCH(QString, write);
        QFETCH(Action, action);
        const QString before = Everything();
        {
            const FailingWrites failing(world->database, "equations", write);
            action([this](const std::function<void()> &press) { Press(press); });
        }
        // A delete of rows may have removed some before it failed, and says so.
        QCOMPARE(prompt->Told(), QStringList{write == "DELETE" ? "The selected equations may have been deleted only in part; the "
                                                         "list shows those that remain.\n\nPlease delete them "
                                                         "again.\n\n"
                                                             + FailingWrites::message
                                                       : FailingWrites::told});
        QCOMPARE(Everything(), before);
    }
};

QTEST_MAIN(UnreadChecksTest)
#include "UnreadChecksTest.moc"
