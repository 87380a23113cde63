/*
 * Tests the dialog that computes an equation holding the price token by driving it with scripted
 * dialog steps and reading back the prompts it shows and the log lines it writes. One ProgramWorld
 * serves every test. Before each test, init builds a fresh TransactionsScene, empties
 * product_details, installs a ScriptedPrompt and logs Ana in, so each row starts with no prices.
 * Run queues a DialogScript step, then opens the dialog modally, and that step fills the form and
 * presses its buttons. ChangingTab swaps the equations link for a test's lifetime to control what
 * the price lookup returns.
 */
#include "calculator/EqRequestVariableValUnit.h"
#include "calculator/QZEquationsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/errors/Exception.h"
#include "tests/support/DialogScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// The placeholder the dialog replaces with a price, at every place it occurs in the equation.
const QString token = "${PRODUCT_PRICE}";
// Prompt texts the dialog is expected to show, compared verbatim.
const QString selectProduct = "Please select a product from transactions tree.";
const QString noPrice = "The current selected product do not have a price.\n"
                        "Please select a price for the current selected product from \"Transactions\" tree.";
const QString notANumber = "Please insert a number for the price, with \".\" as its decimal point.";

// Stands in for the Transactions tab while it lives: the selected product has a price by
// the first question, and the second one answers as told.
class ChangingTab : public QZEquationsLink
{
public:
    // Members initialise in declaration order, so price is set before Replace(this) installs this
    // object; the value Replace returns is kept so that the destructor can hand it back.
    explicit ChangingTab(std::function<double()> answer) : price(std::move(answer)), previous(Replace(this)) {}
    ~ChangingTab() override { Replace(previous); }
    // Copies are deleted, so exactly one destructor passes previous back to Replace.
    ChangingTab(const ChangingTab &) = delete;
    ChangingTab &operator=(const ChangingTab &) = delete;

    // Always reports a price, which sends the dialog on to GetCurrentProductPrice, where the
    // test's answer decides the outcome.
    std::optional<bool> IsProdPriceSet(int) override { return true; }
    std::optional<double> GetCurrentProductPrice() override { return price(); }

private:
    std::function<double()> price;
    QZEquationsLink *previous;
};
}

// The dialog that asks for the price of an equation holding the price token, on the main
// program's world with the transactions scene; Ana is logged in.
class EquationPriceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void typedPrice_data();
    void typedPrice();
    void selectedProductPrice_data();
    void selectedProductPrice();
    void commaLocale_data();
    void commaLocale();
    void dialogStaysOpenForAnotherPrice();
    void priceGoneSinceTheFirstQuestionComputesNothing();
    void failureWhileTakingThePriceComputesNothing();

private:
    // Messages are the prompt texts in order; stayedOpen is read right after Test, before Close.
    struct Outcome
    {
        QStringList messages;
        bool stayedOpen = false;
    };

    // Opens the dialog on text, sets the price source, presses "Test" and then "Close".
    Outcome Run(const QString &text, bool fromProduct, const QString &typed);
    void SetPrice(int productId, const QString &price) const;
    static void SelectNode(const QString &caption);

    // The world lives for the whole run; the scene and prompt are rebuilt for each test.
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
};

void EquationPriceTest::initTestCase()
{
    world = std::make_unique<ProgramWorld>();
}

void EquationPriceTest::init()
{
    // Pins a point-decimal locale so that expected results such as "2.5" do not depend on the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    scene = std::make_unique<TransactionsScene>(*world);
    // Without this, prices inserted by earlier rows would remain, since SetPrice only inserts.
    world->database.Exec("DELETE FROM product_details");
    prompt = std::make_unique<ScriptedPrompt>();
    world->LogInAs(scene->ana);
}

void EquationPriceTest::cleanup()
{
    prompt.reset();
    mainConfig->ClearLoginState();
    // commaLocale switches to Romanian, so the default is restored for the next test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void EquationPriceTest::cleanupTestCase()
{
    // The scene is built on the world, so it goes first.
    scene.reset();
    world.reset();
}

EquationPriceTest::Outcome EquationPriceTest::Run(const QString &text, bool fromProduct, const QString &typed)
{
    Outcome outcome;
    TEqRequestVariableValForm *form = EqRequestVariableValForm;
    // The DialogScript is created before the modal call, because the queued step only runs once
    // the dialog is showing.
    DialogScript script(form, [form] { form->reject(); });
    // outcome is captured by reference; this is sound because the step runs inside
    // QZShowModalForCompute, while outcome is still alive.
    script.Then([&] {
        form->CheckBox1->setChecked(fromProduct);
        form->Edit1->setText(typed);
        form->BitBtn2->click();
        outcome.stayedOpen = form->isVisible();
        form->BitBtn1->click();
    });
    form->QZShowModalForCompute(text);
    if (script.Shows() != 1)
        QTest::qFail("the dialog was not shown once", __FILE__, __LINE__);
    outcome.messages = prompt->Texts();
    return outcome;
}

void EquationPriceTest::SetPrice(int productId, const QString &price) const
{
    // The price text is pasted into the statement as it is, so "NULL" stores an SQL NULL and
    // "1234.5" a number.
    world->database.Exec(
        QString("INSERT INTO product_details (product_id, price, currency) VALUES (%1, %2, 'EUR')").arg(productId).arg(price));
}

void EquationPriceTest::SelectNode(const QString &caption)
{
    QTreeWidgetItem *node = TransactionsScene::Node(caption);
    QVERIFY2(node, qPrintable("no node " + caption));
    MainForm->TreeView2->setCurrentItem(node);
}

void EquationPriceTest::typedPrice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");   // the start of the log line, if one is written
    const QString check = "TEqRequestVariableValForm::BitBtn2Click :: EEquation 1 -> ";
    const QString compute = "TEqRequestVariableValForm::BitBtn2Click :: EEquation 2 -> ";
    const QString syntax = "ERROR 112: You have an error in your equation syntax.";
    const QString minus = "ERROR 103: There are 2 or more MINUS signs one after each other.";
    // The token is replaced by the trimmed typed text, and the result is printed after " = ", e.g.
    // " 10 " in token/4 gives "10/4 = 2.5".
    QTest::newRow("price") << "2*" + token << "1500" << "2*1500 = 3000" << "";
    QTest::newRow("trimmed price") << token + "/4" << " 10 " << "10/4 = 2.5" << "";
    QTest::newRow("every token") << token + "+" + token << "3" << "3+3 = 6" << "";
    // Large results print in exponent form: 2*1e16 shows "2E+16".
    QTest::newRow("exponent") << "2*" + token << "1e16" << "2*1e16 = 2E+16" << "";
    QTest::newRow("negative price after a minus") << "100-" + token << "-5" << minus << compute + minus;
    // Anything but a number is refused before it is put in: the token itself would count as 0.
    QTest::newRow("the token as the price") << "2*" + token << token << notANumber << "";
    QTest::newRow("blank inside the price") << "2*" + token << "1 500" << notANumber << "";
    QTest::newRow("letters") << "2*" + token << "abc" << notANumber << "";
    QTest::newRow("decimal comma") << "2*" + token << "1,5" << notANumber << "";
    QTest::newRow("statement in the price") << token << "(SELECT 1)" << notANumber << "";
    QTest::newRow("an expression") << "2*" + token << "1+1" << notANumber << "";
    QTest::newRow("a sign alone") << "2*" + token << "-" << notANumber << "";
    QTest::newRow("no price") << "2*" + token << "" << "Please insert a price." << "";
    QTest::newRow("blank price") << "2*" + token << "  " << "Please insert a price." << "";
    QTest::newRow("equation refused before the price") << "5--" + token << "1" << minus << check + minus;
}

void EquationPriceTest::typedPrice()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    LogCapture log;
    const Outcome outcome = Run(text, false, typed);
    QCOMPARE(outcome.messages, QStringList{message});
    // Test never closes the dialog, whatever the message.
    QVERIFY(outcome.stayedOpen);
    const bool error = message.startsWith("ERROR ");
    // Messages starting with "ERROR " are shown with the caption "ERROR" and the error icon; all
    // others use the application title and no icon.
    QCOMPARE(prompt->requests.first().caption, error ? QString("ERROR") : Prompt::ApplicationTitle());
    QCOMPARE(prompt->requests.first().icon, error ? Prompt::Icon::Error : Prompt::Icon::None);
    QCOMPARE(log.Lines(), logged.isEmpty() ? QStringList() : QStringList{logged});
}

void EquationPriceTest::selectedProductPrice_data()
{
    QTest::addColumn<QString>("node");    // empty: nothing selected
    QTest::addColumn<QString>("price");   // of Cottage's details row; empty: none
    QTest::addColumn<QString>("message");
    QTest::newRow("product with a price") << "Cottage" << "1234.5" << "2*1234.5 = 2469";
    // Unlike 1e16 in typedPrice, this result prints in full digits.
    QTest::newRow("large price") << "Cottage" << "125000000" << "2*125000000 = 250000000";
    QTest::newRow("nothing selected") << "" << "1234.5" << selectProduct;
    // Selecting a category or the tree root counts the same as selecting nothing.
    QTest::newRow("category") << "Houses" << "1234.5" << selectProduct;
    QTest::newRow("root") << "Categories and Products" << "1234.5" << selectProduct;
    QTest::newRow("no details row") << "Cottage" << "" << noPrice;
    // A price of 0 or NULL is refused just like a missing row.
    QTest::newRow("price 0") << "Cottage" << "0" << noPrice;
    QTest::newRow("price NULL") << "Cottage" << "NULL" << noPrice;
}

void EquationPriceTest::selectedProductPrice()
{
    QFETCH(QString, node);
    QFETCH(QString, price);
    QFETCH(QString, message);
    if (!price.isEmpty())
        SetPrice(scene->cottage, price);
    if (!node.isEmpty())
        SelectNode(node);
    // Prompts raised while preparing are dropped, so only the dialog's own prompts are compared.
    prompt->requests.clear();
    // A typed price does not count while the box is ticked.
    QCOMPARE(Run("2*" + token, true, "7").messages, QStringList{message});
}

void EquationPriceTest::commaLocale_data()
{
    QTest::addColumn<bool>("fromProduct");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The dialog reads the product's price regardless of locale but prints the result with the
    // locale's decimal comma: 1234.5/2 gives "617,25".
    QTest::newRow("product's price") << true << "" << "1234.5/2 = 617,25";
    // A typed price must still use a point, even where the locale's separator is a comma.
    QTest::newRow("typed with the locale's comma") << false << "1234,5" << notANumber;
    QTest::newRow("typed with a point") << false << "1234.5" << "1234.5/2 = 617,25";
}

void EquationPriceTest::commaLocale()
{
    QFETCH(bool, fromProduct);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    SetPrice(scene->cottage, "1234.5");
    SelectNode("Cottage");
    prompt->requests.clear();
    // The locale is switched only after setup, so just the dialog runs under it.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    QCOMPARE(Run(token + "/2", fromProduct, typed).messages, QStringList{message});
}

void EquationPriceTest::dialogStaysOpenForAnotherPrice()
{
    SetPrice(scene->cottage, "100");
    SelectNode("Cottage");
    prompt->requests.clear();
    TEqRequestVariableValForm *form = EqRequestVariableValForm;
    DialogScript script(form, [form] { form->reject(); });
    QString kept;
    script.Then([&] {
        form->Edit1->setText("3");
        // The first Test uses the typed 3 and gives "3*2 = 6"; ticking the box then makes the
        // second Test use Cottage's 100 and give "100*2 = 200".
        form->BitBtn2->click();
        form->CheckBox1->setChecked(true);
        form->BitBtn2->click();
        // The equation was passed as " token*2\n", so reading it back shows the surrounding blanks
        // and newline removed.
        kept = form->equationText;
        // Escape closes it too.
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
    });
    // Showing again starts without a price.
    bool resetOnShow = false;
    script.Then([&] {
        resetOnShow = !form->CheckBox1->isChecked() && form->Edit1->text().isEmpty();
        // Close is pressed without Test, so this second show adds no message.
        form->BitBtn1->click();
    });
    form->QZShowModalForCompute(" " + token + "*2\n");
    QCOMPARE(kept, token + "*2");
    form->QZShowModalForCompute(token);
    QCOMPARE(script.Shows(), 2);
    QVERIFY(resetOnShow);
    QCOMPARE(prompt->Texts(), QStringList({"3*2 = 6", "100*2 = 200"}));
    // "Close" forgets the equation.
    QCOMPARE(form->equationText, QString());
}

void EquationPriceTest::priceGoneSinceTheFirstQuestionComputesNothing()
{
    SelectNode("Cottage");
    prompt->requests.clear();
    // The link claims a price, but -1.0 comes back, which the dialog reports the same as no price.
    const ChangingTab tab([] { return -1.0; });
    QCOMPARE(Run("2*" + token, true, "").messages, QStringList{noPrice});
}

void EquationPriceTest::failureWhileTakingThePriceComputesNothing()
{
    SelectNode("Cottage");
    prompt->requests.clear();
    // The explicit double return type lets a lambda that only throws convert to
    // std::function<double()>.
    const ChangingTab tab([]() -> double { throw EOleException("Lost connection to server"); });
    LogCapture log;
    // The exception shows no prompt; it is only logged, with the message text after the Exception
    // prefix.
    QCOMPARE(Run("2*" + token, true, "").messages, QStringList());
    QCOMPARE(log.Lines(),
             QStringList{"TEqRequestVariableValForm::BitBtn2Click :: Exception -> Lost connection to server"});
}

// QTEST_MAIN provides main(), and the moc include is required because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(EquationPriceTest)
#include "EquationPriceTest.moc"
