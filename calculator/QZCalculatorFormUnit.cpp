/*
 * Builds every calculator window from a QZCalculatorShape and runs its one action. The constructor
 * lays out the fields top to bottom. Each field gets an edit, except the payment-time and
 * rate-unit fields, which get combos. Edits therefore holds the edits in field order, and
 * CheckForm walks the fields the same way to pair each one with its edit. Test checks the inputs,
 * then calls the window's Compute and turns its two known failures into a message and a reset
 * result label. Create, show and close each reset the parts their shape names, the last two from
 * showEvent and done, and table windows build all rows through Row before the report prints any.
 */
#include "calculator/QZCalculatorFormUnit.h"

#include "calculator/finance/EInvalidArgument.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZDirectoryUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "platform/report/ReportProject.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// A table of more rows than this would only exhaust the memory.
constexpr int tableRowLimit = 100000;

// A result past the range of the numbers the calculators compute with.
class ETooLarge : public Exception
{
public:
    // Finite raises it and Test catches it by this type, logging it and putting back the result
    // label's text.
    ETooLarge() : Exception("The result is not a finite number.") {}
};

// Hands the rows to the transactions' report project; a report it does not hold prints nothing.
void PrintTable(const QString &report, const ReportRows &rows)
{
    if (!MainForm)
        throw Exception("The main window does not exist.");
    ReportProject &project = *MainForm->RvProjectTransactions;
    // The project file is set again on every print, from the application's directory, before the
    // report is looked up in it.
    project.ProjectFile = QZDirectory::GetAppPath() + "ReportsTransactions.rav";
    // A report name the project does not hold is skipped without a message, and Compute ends with
    // nothing printed.
    if (project.Holds(report))
        project.ExecuteReport(report, rows);
}
}

QComboBox *TCalculatorForm::NewCombo(const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QPushButton *TCalculatorForm::NewButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    // Enter presses no button of a calculator.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *TCalculatorForm::AddEdit()
{
    auto *edit = new QLineEdit;
    // The name follows the count before the append: the first edit is Edit1, the third Edit3, the
    // same 1-based numbers that Amount and Integer take.
    edit->setObjectName("Edit" + QString::number(Edits.size() + 1));
    Edits << edit;
    return edit;
}

TCalculatorForm::TCalculatorForm(QZCalculatorShape calculator, QWidget *parent)
    : QDialog(parent), shape(std::move(calculator))
{
    // The dialog's name is the class name without its first character:
    // "TStraightLineDepreciationForm" gives "StraightLineDepreciationForm".
    QZDialogKit::SetUpDialog(*this, shape.className.mid(1), shape.caption);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto *inputs = new QGridLayout;
    for (int row = 0; row < shape.fields.size(); ++row) {
        const QZCalculatorShape::Field &field = shape.fields[row];
        inputs->addWidget(new QLabel(field.caption), row, 0);
        // PaymentTime and RatePer rows hold a combo and no edit, so they take no place in Edits
        // and the edit numbers skip them.
        if (field.kind == QZCalculatorShape::Kind::PaymentTime) {
            ComboBox2 = NewCombo("ComboBox2", {"End of Period", "Start of Period"});
            inputs->addWidget(ComboBox2, row, 1);
            continue;
        }
        if (field.kind == QZCalculatorShape::Kind::RatePer) {
            ComboBox1 = NewCombo("ComboBox1", {"Year", "Month"});
            inputs->addWidget(ComboBox1, row, 1);
            continue;
        }
        // Added in field order, so this is the next Edit<n>.
        inputs->addWidget(AddEdit(), row, 1);
        // A Rate field puts its unit combo in the third column, in place of a hint.
        if (field.kind == QZCalculatorShape::Kind::Rate) {
            ComboBox1 = NewCombo("ComboBox1", {"% Yearly", "% Monthly"});
            inputs->addWidget(ComboBox1, row, 2);
        } else if (!field.hint.isEmpty()) {
            inputs->addWidget(new QLabel(field.hint), row, 2);
        }
    }

    auto *top = new QHBoxLayout;
    top->addLayout(inputs, 1);
    // Only fixed-size windows get the picture help button; a sizeable one makes its own Help
    // button.
    if (!shape.sizeable) {
        BitBtn3 = new QPushButton;
        BitBtn3->setObjectName("BitBtn3");
        BitBtn3->setAutoDefault(false);
        BitBtn3->setFixedSize(40, 40);
        BitBtn3->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
        BitBtn3->setIconSize(QSize(32, 32));
        BitBtn3->setToolTip(shape.helpTip);
        top->addWidget(BitBtn3, 0, Qt::AlignTop);
        connect(BitBtn3, &QPushButton::clicked, this, &TCalculatorForm::BitBtn3Click);
    }

    Body = new QVBoxLayout(this);
    Body->addLayout(top);
    // Table windows name no result label, so ResultLabel stays null for them; Test and Reset check
    // for that.
    if (!shape.resultName.isEmpty()) {
        ResultLabel = new QLabel(shape.resultText);
        ResultLabel->setObjectName(shape.resultName);
        QFont bold = ResultLabel->font();
        bold.setBold(true);
        ResultLabel->setFont(bold);
        Body->addWidget(ResultLabel);
    }
    // A sizeable window gives the room it gains to its list instead.
    if (!shape.sizeable)
        Body->addStretch(1);
    BitBtn1 = NewButton("BitBtn1", "Close");
    BitBtn2 = NewButton("BitBtn2", "Test");
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setMinimumSize(130, 22);
    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    Body->addLayout(buttons);
    // A sizeable window takes its size once its list is in.
    if (!shape.sizeable)
        WindowFit::FixSize(*this, shape.size);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn2, &QPushButton::clicked, this, &TCalculatorForm::Test);
    // Runs last, once every control exists, since the create reset may clear edits, set combos and
    // write the result label.
    FormCreate();
}

bool TCalculatorForm::CheckForm()
{
    return QZGuard::Run(shape.className + "::CheckForm", false, [this] {
        int edit = 0;
        for (const QZCalculatorShape::Field &field : shape.fields) {
            if (field.kind == QZCalculatorShape::Kind::PaymentTime || field.kind == QZCalculatorShape::Kind::RatePer)
                continue;
            // edit advances only on fields that hold an edit, which keeps it in step with the
            // order the constructor filled Edits. The text is trimmed first, so " 12 " passes as
            // an integer.
            const QString text = QZString::Trim(Edits[edit++]->text());
            if (field.kind == QZCalculatorShape::Kind::Integer) {
                if (text.isEmpty() || !QZString::IsInteger(text)) {
                    Prompt::ShowMessage("Please insert a valid \"INTEGER\" number in field \"" + field.name + "\".");
                    return false;
                }
            } else if (text.isEmpty() || !QZString::IsFloat(text)) {
                Prompt::ShowMessage("Please insert a valid number in field \"" + field.name + "\".");
                return false;
            }
        }
        // Reached only once every field passed, so the count text is a valid integer here.
        // countEdit is 1-based: 4 reads Edits[3].
        if (shape.countEdit > 0 && Integer(shape.countEdit) > tableRowLimit) {
            Prompt::ShowMessage("A table can hold at most 100,000 rows.");
            QLineEdit *count = Edits[shape.countEdit - 1];
            count->setFocus();
            count->selectAll();
            return false;
        }
        // Window-specific checks run only after all fields passed.
        return CheckMore();
    });
}

void TCalculatorForm::Test()
{
    const QString scope = shape.className + "::Test";
    QZGuard::RunVoid(scope, [&] {
        // A failed check has already shown its message, and nothing is computed.
        if (!CheckForm())
            return;
        try {
            // Exceptions of other types leave this try and reach the guard of RunVoid.
            Compute();
        } catch (const EInvalidArgument &error) {
            // No result stands for inputs it does not answer.
            QZGuard::Log(scope, error);
            if (ResultLabel)
                ResultLabel->setText(shape.resultText);
            Prompt::ShowMessage("One of your arguments is wrong.");
        } catch (const ETooLarge &error) {
            // Nor for a result, or a table row, that overflowed: nothing is shown or printed.
            QZGuard::Log(scope, error);
            if (ResultLabel)
                ResultLabel->setText(shape.resultText);
            Prompt::ShowMessage("The values are too large to be computed.\nPlease use smaller values.");
        }
    });
}

void TCalculatorForm::FormCreate()
{
    QZGuard::RunVoid(shape.className + "::FormCreate", [this] { Reset(shape.onCreate); });
}

void TCalculatorForm::FormShow()
{
    QZGuard::RunVoid(shape.className + "::FormShow", [this] { Reset(shape.onShow); });
}

void TCalculatorForm::FormClose()
{
    QZGuard::RunVoid(shape.className + "::FormClose", [this] { Reset(shape.onClose); });
}

void TCalculatorForm::BitBtn3Click()
{
    ShowHelp("BitBtn3Click");
}

void TCalculatorForm::ShowHelp(const QString &method)
{
    QZGuard::RunVoid(shape.className + "::" + method, [this] {
        if (!HintHelpForm)
            throw Exception("The help window does not exist.");
        HintHelpForm->ShowHelpText(shape.help, this);
    });
}

void TCalculatorForm::done(int result)
{
    // Resets run before the dialog closes, so the next exec opens with the close parts already put
    // back.
    FormClose();
    QDialog::done(result);
}

void TCalculatorForm::showEvent(QShowEvent *event)
{
    // Resets before the base show, so the window first appears already reset.
    FormShow();
    QDialog::showEvent(event);
}

long double TCalculatorForm::Amount(int edit) const
{
    // Edit numbers are 1-based: Amount(1) reads Edits[0]. Unlike Integer, no trim happens here
    // before ToFloat.
    return QZString::ToFloat(Edits[edit - 1]->text());
}

int TCalculatorForm::Integer(int edit) const
{
    // toInt gives 0 for text it cannot convert, including a number past the range of int.
    return QZString::Trim(Edits[edit - 1]->text()).toInt();
}

long double TCalculatorForm::RatePerPeriod(long double typed) const
{
    // Yearly divides by 12 and by 100: 12 typed gives 0.01 per month, while Monthly gives 0.12.
    if (QZString::Trim(ComboBox1->currentText()) == "% Yearly")
        return typed * (1.0L / 12) * 0.01L;
    return typed * 0.01L;
}

Finance::PaymentTime TCalculatorForm::PaymentTime() const
{
    // Any text but "End of Period" counts as Start.
    return QZString::Trim(ComboBox2->currentText()) == "End of Period" ? Finance::PaymentTime::End
                                                                        : Finance::PaymentTime::Start;
}

long double TCalculatorForm::Finite(long double value)
{
    // The texts are made from doubles: a long double past their range shows as "inf" too.
    if (!std::isfinite(static_cast<double>(value)))
        throw ETooLarge();
    return value;
}

void TCalculatorForm::ShowResult(const QString &text)
{
    // ResultLabel is not checked, so only a window whose shape names a result label may call this.
    ResultLabel->setText(text);
}

void TCalculatorForm::Reset(int parts)
{
    // parts is a mask of QZCalculatorShape::Part: Edits | Result (5) clears the edits and puts
    // back the label text but leaves the combos.
    if (parts & QZCalculatorShape::Edits)
        for (QLineEdit *edit : std::as_const(Edits))
            edit->clear();
    if (parts & QZCalculatorShape::Combos)
        for (QComboBox *combo : {ComboBox1, ComboBox2})
            if (combo)
                combo->setCurrentIndex(0);
    if ((parts & QZCalculatorShape::Result) && ResultLabel)
        ResultLabel->setText(shape.resultText);
}

ReportRows TCalculatorTableForm::Table() const
{
    ReportRows rows;
    rows.fields = shape.aliases;
    // A count below 1 never enters the loop and leaves the records empty. A count of 3 asks Row
    // for periods 1, 2 and 3.
    const int count = Integer(shape.countEdit);
    for (int period = 1; period <= count; ++period)
        rows.records << Row(period);
    return rows;
}

void TCalculatorTableForm::Compute()
{
    // Table raises before any print, so a failure in any one row prints none.
    const ReportRows rows = Table();
    // An empty table sends nothing to the report.
    if (!rows.records.isEmpty())
        PrintTable(shape.report, rows);
}
