/*
 * Builds the two cash-flow windows, the internal rate of return and the net present value.
 * CashFlowShape gives both the same shape: a goal edit first, the window's own inputs after it,
 * and a result label. TCashFlowForm then inserts a month combo, a payment edit, four command
 * buttons and the list of payments between the inputs and the result label. Rows are added,
 * changed and deleted from the typed month and payment, and deleting renumbers the ids; selecting
 * a row copies it back into the inputs. Compute takes the goal from Edit1, the guess or rate from
 * Edit2 and the payments from the list in order, while the payment edit is read only by the row
 * commands.
 */
#include "calculator/QZCashFlowFormsUnit.h"

#include "calculator/QZFinanceFormUnit.h"
#include "calculator/finance/CashFlow.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TTheInternalRateOfReturnForm *TheInternalRateOfReturnForm = nullptr;
TTheNetPresentValueForm *TheNetPresentValueForm = nullptr;

namespace
{
using Kind = QZCalculatorShape::Kind;
using namespace QZFinanceFields;

// The two windows differ in what they name, the inputs between the goal and the list and the
// help's head.
QZCalculatorShape CashFlowShape(const QString &className, const QString &caption, int height,
                                const QList<QZCalculatorShape::Field> &inputs, const QString &resultText,
                                const QString &about)
{
    QZCalculatorShape shape;
    shape.className = className;
    shape.caption = caption;
    // Only the starting size, because the window is sizeable.
    shape.size = {347, height};
    // The goal comes first, so it is always Edit1 and Amount(1).
    shape.fields = {{Kind::Amount, "Investment Goal:", "Investment Goal", Money}};
    shape.fields += inputs;
    shape.resultName = "Label9";
    shape.resultText = resultText;
    // Every create, show and close empties the list, and only showing also puts back the result
    // label's text.
    shape.onCreate = shape.onClose = ResetAll | QZCalculatorShape::Rows;
    shape.onShow = shape.onCreate | QZCalculatorShape::Result;
    // The help starts with the caption line, then the window's own text, then the shared tail.
    shape.help = caption + ".\n\n" + about + "\n\n" + HelpTail;
    // No picture help button; the window's own "Help" button replaces it.
    shape.sizeable = true;
    return shape;
}

QLabel *Emphasised(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    return label;
}
}

TCashFlowForm::TCashFlowForm(QZCalculatorShape window, QWidget *parent)
    : TCalculatorForm(std::move(window), parent)
{
    auto *bevel = new QFrame;
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    // The month combo takes ComboBox1, which no field of these shapes fills, since Percent and
    // PaymentTime make none. A Combos reset therefore returns it to January.
    ComboBox1 = NewCombo("ComboBox1", {"January", "February", "March", "April", "May", "June", "July", "August",
                                       "September", "Octomber", "November", "December"});
    // Added after the base constructor made the fields' edits, so the payment edit is always
    // Edits.last(): Edit3 in both windows. CheckForm walks only the fields and never reads it.
    QLineEdit *payment = AddEdit();
    auto *row = new QGridLayout;
    row->addWidget(new QLabel("Month:"), 0, 0);
    row->addWidget(ComboBox1, 0, 1);
    row->addWidget(new QLabel("Payment:"), 1, 0);
    row->addWidget(payment, 1, 1);
    row->addWidget(new QLabel(QZFinanceFields::Money), 1, 2);

    BitBtn3 = NewButton("BitBtn3", "Delete");
    BitBtn4 = NewButton("BitBtn4", "Add");
    BitBtn5 = NewButton("BitBtn5", "Modify");
    BitBtn6 = NewButton("BitBtn6", "Help");
    auto *commands = new QGridLayout;
    commands->addWidget(BitBtn3, 0, 0, Qt::AlignLeft);
    commands->addWidget(BitBtn4, 0, 2, Qt::AlignRight);
    commands->addWidget(BitBtn6, 1, 0, Qt::AlignLeft);
    commands->addWidget(BitBtn5, 1, 2, Qt::AlignRight);
    commands->setColumnStretch(1, 1);
    for (QPushButton *button : {BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        button->setMinimumSize(130, 22);

    // Column 0 is the id, 1 the month and 2 the payment; the methods below address the columns by
    // these numbers.
    ListView1 = new QZListView("ListView1", {{"Id", 50}, {"Month", 100}, {"Payment", 150}}, true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PM1Delete = PopupMenu1->addAction("Delete");
    PM1Delete->setObjectName("PM1Delete");
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the click point, mapped from viewport to screen coordinates.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(point)); });

    auto *list = new QVBoxLayout;
    list->addWidget(bevel);
    list->addLayout(row);
    list->addLayout(commands);
    list->addWidget(Emphasised(new QLabel("Monthly Payments")));
    list->addWidget(ListView1, 1);
    // Index 1 puts the list after the inputs row and before the result label, and its stretch of 1
    // takes the height the window gains.
    Body->insertLayout(1, list, 1);

    // ResultLabel exists here because CashFlowShape always names Label9.
    QPalette red = ResultLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    ResultLabel->setPalette(red);
    Emphasised(ResultLabel);

    connect(BitBtn3, &QPushButton::clicked, this, &TCashFlowForm::Delete);
    connect(PM1Delete, &QAction::triggered, this, &TCashFlowForm::Delete);
    connect(BitBtn4, &QPushButton::clicked, this, &TCashFlowForm::AddRow);
    connect(BitBtn5, &QPushButton::clicked, this, &TCashFlowForm::Modify);
    connect(BitBtn6, &QPushButton::clicked, this, &TCashFlowForm::Help);
    connect(ListView1, &QZListView::SelectItem, this, &TCashFlowForm::ListView1SelectItem);
    WindowFit::StartSize(*this, shape.size);
}

QStringList TCashFlowForm::TypedRow() const
{
    const QString month = QZString::Trim(ComboBox1->currentText());
    // A refusal shows its message and returns an empty list, which every caller tests.
    if (month.isEmpty()) {
        Prompt::ShowMessage("Please choose the month.");
        return {};
    }
    const QString payment = QZString::Trim(Edits.last()->text());
    // The same test CheckForm applies to number fields. The trimmed text is stored, not a parsed
    // value, so the list shows what was typed.
    if (payment.isEmpty() || !QZString::IsFloat(payment)) {
        Prompt::ShowMessage("Please insert a valid number in field \"Payment\".");
        return {};
    }
    return {month, payment};
}

void TCashFlowForm::AddRow()
{
    QZGuard::RunVoidByKind(shape.className + "::AddRow", [this] {
        const QStringList row = TypedRow();
        // A refused row adds nothing, and its message has already been shown.
        if (!row.isEmpty())
            ListView1->AddNumberedRow(row);
    });
}

void TCashFlowForm::Modify()
{
    QZGuard::RunVoidByKind(shape.className + "::Modify", [this] {
        const QStringList typed = TypedRow();
        // The typed values are checked before the selection, so a bad payment is reported even
        // when no row is selected.
        if (typed.isEmpty())
            return;
        const QList<QTreeWidgetItem *> selected = ListView1->SelectedRows();
        if (selected.size() > 1) {
            Prompt::ShowMessage("Please select only one row.");
            return;
        }
        // With no row selected nothing changes and no message shows. The id in column 0 is left as
        // it was.
        if (selected.size() == 1) {
            selected.first()->setText(1, typed[0]);
            selected.first()->setText(2, typed[1]);
        }
    });
}

void TCashFlowForm::Delete()
{
    QZGuard::RunVoidByKind(shape.className + "::Delete", [this] {
        // Deleting a tree item takes it out of the list. The rest are then renumbered: deleting
        // row 2 of 3 leaves ids 1 and 2.
        qDeleteAll(ListView1->SelectedRows());
        LV1BuildId();
    });
}

void TCashFlowForm::Help()
{
    ShowHelp("Help");
}

void TCashFlowForm::LV1BuildId()
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void TCashFlowForm::ListView1SelectItem(QTreeWidgetItem *row, bool selected)
{
    // Deselections change nothing.
    if (!selected)
        return;
    ComboBox1->setCurrentText(row->text(1));
    Edits.last()->setText(row->text(2));
}

bool TCashFlowForm::CheckMore()
{
    // Runs only after CheckForm passed every field; an empty list stops Compute from running.
    if (ListView1->topLevelItemCount() == 0) {
        Prompt::ShowMessage("Please insert the \"Monthly Payments\".");
        return false;
    }
    return true;
}

void TCashFlowForm::Reset(int parts)
{
    // The base resets first; the Rows part is handled here because the base has no list.
    TCalculatorForm::Reset(parts);
    if (parts & QZCalculatorShape::Rows)
        ListView1->clear();
}

std::vector<double> TCashFlowForm::Payments() const
{
    std::vector<double> payments;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        payments.push_back(double(QZString::ToFloat(ListView1->topLevelItem(i)->text(2))));
    return payments;
}

TTheInternalRateOfReturnForm::TTheInternalRateOfReturnForm(QWidget *parent)
    : TCashFlowForm(CashFlowShape("TTheInternalRateOfReturnForm", "The Internal Rate of Return", 310,
                                  {{Kind::Percent, "Guess:", "Guess", "%"}},
                                  "The Internal Rate of Return: ?",
                                  "Computes an internal rate of return from a series of investments.\n\n"
                                  "Guess: your estimate of the rate of return, as a percentage."),
                    parent)
{
    // Only these two widgets are filtered, so Enter anywhere else is not caught.
    ComboBox1->installEventFilter(this);
    Edits.last()->installEventFilter(this);
}

bool TTheInternalRateOfReturnForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both Return and keypad Enter add the row. Returning true keeps the key from reaching the
        // widget.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddRow();
            return true;
        }
    }
    return TCashFlowForm::eventFilter(watched, event);
}

void TTheInternalRateOfReturnForm::Compute()
{
    // The goal goes out at period 0; the guess enters negated (10 starts from -10 %).
    std::vector<double> flows{double(-Amount(1))};
    const std::vector<double> payments = Payments();
    // A goal of 1000 with payments of 600 and 600 gives the flows -1000, 600, 600, and a guess of
    // 10 enters as -0.1.
    flows.insert(flows.end(), payments.begin(), payments.end());
    const long double rate = Finance::InternalRateOfReturn(-(Amount(2) * 0.01L), flows);
    // The rate comes back as a fraction per period and is shown times 100 as a percentage. A
    // non-finite result raises through Finite.
    ShowResult("The Internal Rate of Return: " + QZString::AmountText(Finite(rate * 100)) + "% Per Month");
}

TTheNetPresentValueForm::TTheNetPresentValueForm(QWidget *parent)
    : TCashFlowForm(CashFlowShape("TTheNetPresentValueForm", "The Net Present Value", 332,
                                  {{Kind::Percent, "Rate:", "Rate", "%"}, {Kind::PaymentTime, "Payment Time:", "", ""}},
                                  "The Net Present Value: ? (Euro, Dollar, ...)",
                                  "Computes the present value of an investment from a series of cash flows.\n\n"
                                  "Rate: the rate of discount over one period."),
                    parent)
{
}

// A rate of 10 enters as 0.1, ComboBox2 gives the payment time, and Edit1's goal is subtracted
// from the discounted payments.
void TTheNetPresentValueForm::Compute()
{
    // The goal counts at period 0, undiscounted.
    const long double value = Finance::NetPresentValue(Amount(2) * 0.01L, Payments(), PaymentTime()) - Amount(1);
    ShowResult("The Net Present Value: " + QZString::AmountText(Finite(value)) + " (Euro, Dollar, ...)");
}
