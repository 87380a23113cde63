/*
 * Computes a stored equation's text that holds the eqConst->productPrice token, after asking for
 * the price to put in its place. QZShowModalForCompute keeps the trimmed text and runs the dialog
 * modally, and each showing clears the inputs through showEvent and FormShow. Test checks the
 * syntax with the token still in place, gets a price from Edit1 or from the product selected in
 * MainForm's TreeView2, replaces the token and computes, as often as the user presses it. Close
 * clears the kept text and ends the dialog.
 */
#include "calculator/EqRequestVariableValUnit.h"

#include "calculator/QZArithmeticUnit.h"
#include "calculator/QZEqConstUnit.h"
#include "calculator/QZEquationRunUnit.h"
#include "calculator/QZEquationUnit.h"
#include "calculator/QZEquationsLinkUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TEqRequestVariableValForm *EqRequestVariableValForm = nullptr;

namespace
{
const QString scope = "TEqRequestVariableValForm::";
const QString selectProductMessage = "Please select a product from transactions tree.";
const QString noPriceMessage = "The current selected product do not have a price.\n"
                               "Please select a price for the current selected product from \"Transactions\" tree.";

// With autoDefault off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton *NewButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
}

TEqRequestVariableValForm::TEqRequestVariableValForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "EqRequestVariableValForm", "Product Price Value");
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    CheckBox1 = new QCheckBox("Price from current selected product");
    CheckBox1->setObjectName("CheckBox1");
    QFont bold = CheckBox1->font();
    bold.setBold(true);
    CheckBox1->setFont(bold);
    Label1 = new QLabel("Price");
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    Label1->setBuddy(Edit1);
    BitBtn1 = NewButton("BitBtn1", "Close");
    BitBtn2 = NewButton("BitBtn2", "Test");

    // The checkbox spans row 0, the price field row 1, and Close and Test share row 2.
    auto *layout = new QGridLayout(this);
    layout->addWidget(CheckBox1, 0, 0, 1, 4);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Edit1, 1, 1, 1, 3);
    layout->addWidget(BitBtn1, 2, 0, 1, 2);
    layout->addWidget(BitBtn2, 2, 2, 1, 2);
    WindowFit::FixSize(*this, QSize(293, 79));
    WindowFit::Centre(*this);

    connect(BitBtn1, &QPushButton::clicked, this, &TEqRequestVariableValForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEqRequestVariableValForm::BitBtn2Click);
}

void TEqRequestVariableValForm::QZShowModalForCompute(const QString &text)
{
    QZGuard::RunVoid(scope + "QZShowModalForCompute", [this, &text] {
        // Kept trimmed; FormShow does not touch it, so every Test in this showing computes the
        // same equation.
        equationText = QZString::Trim(text);
        exec();
    });
}

void TEqRequestVariableValForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window is no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TEqRequestVariableValForm::FormShow()
{
    QZGuard::RunVoid(scope + "FormShow", [this] {
        // Each showing starts with a typed price expected and an empty field.
        CheckBox1->setChecked(false);
        Edit1->clear();
    });
}

void TEqRequestVariableValForm::BitBtn1Click()
{
    // Cleared before closing; close ends the modal exec, and the next QZShowModalForCompute sets
    // the text again.
    equationText.clear();
    close();
}

void TEqRequestVariableValForm::BitBtn2Click()
{
    QZGuard::RunVoid(scope + "BitBtn2Click", [this] {
        QString text = QZString::Trim(equationText);
        try {
            // The syntax is checked with the token still in place, so a faulty equation is
            // reported before any price is asked for.
            equation->CheckSyntax(text, false);
        } catch (const EEquation &error) {
            QZEquationRun::ShowError(error, scope + "BitBtn2Click :: EEquation 1 -> ");
            return;
        }
        // A price that could not be had stops here: computing on would count the token as 0.
        const std::optional<QString> price =
            QZGuard::Run(scope + "BitBtn2Click", std::optional<QString>(), [this] { return PriceText(); },
                         " :: Exception");
        if (!price)
            return;
        // Replaces every occurrence of the token: with a price of 12.5, "productPrice * 2 +
        // productPrice" becomes "12.5 * 2 + 12.5".
        text.replace(eqConst->productPrice, *price);
        QZEquationRun::ComputeAndShow(text, text, scope + "BitBtn2Click :: EEquation 2 -> ");
    });
}

std::optional<QString> TEqRequestVariableValForm::PriceText()
{
    // The checkbox picks the selected product's price over anything typed in Edit1.
    if (CheckBox1->isChecked())
        return SelectedProductPrice();
    const QString typed = QZString::Trim(Edit1->text());
    if (typed.isEmpty()) {
        Prompt::ShowMessage("Please insert a price.");
        return std::nullopt;
    }
    // Anything else would be put in as an expression of its own: the token typed back would
    // count as 0. A number is put in as typed, so the engine's checks judge it with the rest.
    if (!QZArithmetic::IsNumber(typed)) {
        // A signed literal passes IsNumber: "-3.5e2" is read as sign, "3", ".5" and "e2", ending
        // at its size of 6, while "3,5" stops after "3" and is refused.
        Prompt::ShowMessage("Please insert a number for the price, with \".\" as its decimal point.");
        return std::nullopt;
    }
    return typed;
}

std::optional<QString> TEqRequestVariableValForm::SelectedProductPrice()
{
    // With no MainForm there is no tree to read, which counts as no product selected.
    QTreeWidgetItem *node = MainForm ? MainForm->TreeView2->Selected() : nullptr;
    // Any selected node that is not a product row, such as a category, gets the same request to
    // select a product.
    if (!node || QZTreeView::Info(node).tableName != mainConfig->tableProducts) {
        Prompt::ShowMessage(selectProductMessage);
        return std::nullopt;
    }
    QZEquationsLink &tab = QZEquationsLink::Current();
    // A price that could not be read was told: nothing is computed.
    const std::optional<bool> priced = tab.IsProdPriceSet(QZTreeView::Info(node).id);
    // An empty result means the check itself failed and was reported; a false one means the
    // product has no price.
    if (!priced)
        return std::nullopt;
    // An unset price becomes 0.0, so it reaches the same message below as a price that is not
    // positive.
    const std::optional<double> price = *priced ? tab.GetCurrentProductPrice() : 0.0;
    if (!price)
        return std::nullopt;
    // A price gone since the first read is as missing as one never set.
    if (!(*price > 0)) {
        Prompt::ShowMessage(noPriceMessage);
        return std::nullopt;
    }
    // The price is written as a literal that is put into the text in place of the token.
    return QZString::FloatToLiteral(*price);
}
