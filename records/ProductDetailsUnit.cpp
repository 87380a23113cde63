/*
 * Builds the product details editor on QZDetailsEditor. Binding maps each widget to a column, a
 * kind and a label, and the constructor lays the widgets out in four groups. A loaded row passes
 * through AsShown, which shows stored decimals with the user's separator, and then Loaded, which
 * notifies each count field. A save passes through CheckForm, which tests required fields,
 * decimals, the sign of the price and the counts in that order, and then Values, which turns the
 * collected text into the values written. The five count edits are wrapped as QZCountField objects
 * in counts, which are reset or notified together.
 */
#include "records/ProductDetailsUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "records/QZCountFieldUnit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

TProductDetailsForm *ProductDetailsForm = nullptr;

namespace
{
const QZFormBinding &Binding()
{
    using Kind = QZBindingKind;
    // A function-local static, so the binding is built once, on first use, and the form passes the
    // same object to its base every time.
    static const QZFormBinding binding({{"ComboBox1", "country", Kind::Combo, "Country"},
                                        {"ComboBox2", "state", Kind::Combo, "State"},
                                        {"Edit1", "city", Kind::Text, "City"},
                                        {"Edit2", "district", Kind::Text, "District"},
                                        {"Edit3", "street_name", Kind::Text, "Street Name"},
                                        {"Edit4", "street_number", Kind::Text, "Street Number"},
                                        {"Edit8", "total_surface", Kind::Number, "Total Surface"},
                                        {"Edit9", "level_surface", Kind::Number, "Level Surface"},
                                        {"ComboBox3", "surface_unit", Kind::Combo, "Surface Unit"},
                                        {"Edit10", "levels_number", Kind::Number, "Levels Number"},
                                        {"Edit11", "sublevels_number", Kind::Number, "Sublevels Number"},
                                        {"Edit5", "block_number", Kind::Text, "Block Number"},
                                        {"Edit6", "apartment_number", Kind::Text, "Apartment Number"},
                                        {"Edit7", "apartment_level", Kind::Number, "Apartment Level"},
                                        {"Memo1", "address_details", Kind::Text, "Address Details"},
                                        {"Edit12", "rooms_number", Kind::Number, "Rooms Number"},
                                        {"Edit13", "bathrooms_number", Kind::Number, "Bathrooms Number"},
                                        {"DateTimePicker1", "rent_period_start", Kind::Date, "Rent Period Start"},
                                        {"DateTimePicker2", "rent_period_end", Kind::Date, "Rent Period End"},
                                        {"ComboBox4", "rent_type", Kind::Combo, "Rent Payment Type"},
                                        {"Edit14", "price", Kind::Number, "Price"},
                                        {"ComboBox5", "currency", Kind::Combo, "Currency"},
                                        {"Memo2", "details", Kind::Text, "Comments"}});
    return binding;
}

// The columns of numbers with decimals; the other Number columns are counts.
const QStringList decimalColumns{"total_surface", "level_surface", "price"};

// A count column that CheckForm validates and Values defaults; negativeAllowed is true only for
// Apartment Level, whose up-down also runs below zero.
struct Count
{
    const char *column;
    const char *label;
    bool negativeAllowed;
};

// In the order of the checks.
const QList<Count> countChecks{{"apartment_level", "Apartment Level", true},
                               {"levels_number", "Levels Number", false},
                               {"sublevels_number", "Sublevels Number", false},
                               {"rooms_number", "Rooms Number", false},
                               {"bathrooms_number", "Bathrooms Number", false}};

// A whole number of any size: the column's range is checked before the write, with its limits.
bool IsWhole(const QString &text)
{
    // Digits with at most one leading sign: "+12" and "-0" match, while "1.5", "1e3" and " 12" do
    // not. The length is unbounded, so no conversion can overflow here.
    static const QRegularExpression whole(R"(^[+-]?\d+$)");
    return whole.match(text).hasMatch();
}

bool IsBelowZero(const QString &whole)
{
    static const QRegularExpression nonZero("[1-9]");
    // Works on text so any length is handled. It needs a minus sign and some nonzero digit: "-0"
    // and "-000" count as zero and pass, "-05" is below zero.
    return whole.startsWith('-') && whole.contains(nonZero);
}

QGroupBox *Group(const QString &title, QLayout *content)
{
    auto *box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// A count edit with its up-down beside it.
QWidget *WithArrows(QLineEdit *edit, QZUpDown *arrows)
{
    // Once in the layout, the edit and arrows become children of pair. Spacing 0 keeps the arrows
    // flush against the edit, and stretch 1 gives the edit the spare width.
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit, 1);
    row->addWidget(arrows);
    return pair;
}
}

TProductDetailsForm::TProductDetailsForm(QWidget *parent)
    : QZDetailsEditor("TProductDetailsForm", QZProductDetailsStore::Family::Product, Binding(), 128, true, parent)
{
    using namespace QZDialogKit;
    SetUpDialog(*this, "ProductDetailsForm", "Product Details");

    Edit1 = NewEdit("Edit1", 64);
    Edit2 = NewEdit("Edit2", 64);
    Edit3 = NewEdit("Edit3", 64);
    Edit4 = NewEdit("Edit4", 8);
    Edit5 = NewEdit("Edit5", 8);
    Edit6 = NewEdit("Edit6", 8);
    Edit7 = NewEdit("Edit7");
    // Apartment Level alone may go negative: its arrows run from -99 to 199, while the other four
    // counts run from 0 to 100.
    UpDown1 = new QZUpDown("UpDown1", Edit7, -99, 199);
    Memo1 = NewMemo("Memo1", 256);
    Edit8 = NewEdit("Edit8", 32);
    Edit9 = NewEdit("Edit9", 32);
    ComboBox3 = NewEditableCombo("ComboBox3", 16);
    Edit10 = NewEdit("Edit10");
    Edit11 = NewEdit("Edit11");
    Edit12 = NewEdit("Edit12");
    Edit13 = NewEdit("Edit13");
    UpDown2 = new QZUpDown("UpDown2", Edit10, 0, 100);
    UpDown3 = new QZUpDown("UpDown3", Edit11, 0, 100);
    UpDown4 = new QZUpDown("UpDown4", Edit12, 0, 100);
    UpDown5 = new QZUpDown("UpDown5", Edit13, 0, 100);
    Edit14 = NewEdit("Edit14", 32);
    ComboBox5 = NewEditableCombo("ComboBox5", 64);
    DateTimePicker1 = NewDatePicker("DateTimePicker1");
    DateTimePicker2 = NewDatePicker("DateTimePicker2");
    ComboBox4 = NewEditableCombo("ComboBox4", 64);
    Memo2 = NewMemo("Memo2");
    // Each count edit is paired with its up-down; counts keeps them in this order for EmptyForm
    // and Loaded.
    for (const auto &[edit, arrows] : {std::pair{Edit7, UpDown1}, std::pair{Edit10, UpDown2},
                                       std::pair{Edit11, UpDown3}, std::pair{Edit12, UpDown4},
                                       std::pair{Edit13, UpDown5}})
        counts << new QZCountField(edit, arrows, scope);

    auto *address = new QGridLayout;
    AddField(address, 0, 0, "Country*", ComboBox1);
    AddField(address, 0, 1, "State", ComboBox2);
    AddField(address, 1, 0, "City*", Edit1);
    AddField(address, 1, 1, "District", Edit2);
    AddField(address, 2, 0, "Street Name*", Edit3);
    AddField(address, 2, 1, "Street Number", Edit4);
    AddField(address, 3, 0, "Block Number", Edit5);
    AddField(address, 3, 1, "Apartment Number", Edit6);
    AddField(address, 4, 0, "Apartment Level", WithArrows(Edit7, UpDown1));
    AddField(address, 4, 1, "Address Details", Memo1);
    // Caps the address memo at twice a line edit's height so the address grid stays compact.
    Memo1->setMaximumHeight(Edit1->sizeHint().height() * 2);

    auto *characteristics = new QGridLayout;
    AddField(characteristics, 0, 0, "Total Surface", Edit8);
    AddField(characteristics, 0, 1, "Level Surface", Edit9);
    AddField(characteristics, 1, 0, "Surface Unit", ComboBox3);
    AddField(characteristics, 1, 1, "Levels Number", WithArrows(Edit10, UpDown2));
    AddField(characteristics, 2, 0, "Sublevels Number", WithArrows(Edit11, UpDown3));
    AddField(characteristics, 2, 1, "Rooms Number", WithArrows(Edit12, UpDown4));
    AddField(characteristics, 3, 0, "Bathrooms Number", WithArrows(Edit13, UpDown5));

    auto *price = new QGridLayout;
    AddField(price, 0, 0, "Price*", Edit14);
    AddField(price, 0, 1, "Currency*", ComboBox5);
    AddField(price, 1, 0, "Rent Period Start", DateTimePicker1);
    AddField(price, 1, 1, "Rent Period End", DateTimePicker2);
    AddField(price, 2, 0, "Rent Payment Type", ComboBox4);

    auto *comments = new QVBoxLayout;
    comments->addWidget(Memo2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Group(" Address Details ", address));
    layout->addWidget(Group(" Caracteristics ", characteristics));
    layout->addWidget(Group(" Price Details ", price));
    layout->addWidget(Group(" Comments ", comments), 1);
    layout->addLayout(BottomRow());
    WindowFit::FixSize(*this, QSize(548, 484));
    // Called once at construction, so the pickers start at today and the counts are reset before
    // the first showing.
    EmptyForm();
}

void TProductDetailsForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        // Clearing removes the combo items as well as the text; InitForm refills all five.
        for (QComboBox *combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5})
            combo->clear();
        // Edit7 and Edit10 to Edit13 are left out here because their QZCountField resets them
        // below.
        for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit8, Edit9, Edit14})
            edit->clear();
        for (QPlainTextEdit *memo : {Memo1, Memo2})
            memo->clear();
        // A date edit has no empty state, so both pickers are set to today instead.
        for (QDateEdit *picker : {DateTimePicker1, DateTimePicker2})
            picker->setDate(QDate::currentDate());
        for (QZCountField *count : std::as_const(counts))
            count->Reset();
    });
}

void TProductDetailsForm::InitForm()
{
    FillComboBox1();
    FillComboBox2();
    FillComboBox3();
    FillComboBox4();
    FillComboBox5();
}

void TProductDetailsForm::FillComboBox3()
{
    QZGuard::RunVoid(scope + "FillComboBox3", [this] {
        ComboBox3->clear();
        ComboBox3->addItems({"Meters", "Kilo Meters", "Feets", "Yards", "Miles"});
        ComboBox3->setCurrentIndex(0);
    });
}

void TProductDetailsForm::FillComboBox4()
{
    QZGuard::RunVoid(scope + "FillComboBox4", [this] {
        ComboBox4->clear();
        ComboBox4->addItems({"Daily", "Weekly", "Monthly", "3 Months", "6 Months", "Yearly"});
        ComboBox4->setCurrentIndex(0);
    });
}

void TProductDetailsForm::FillComboBox5()
{
    ComboBox5->clear();
    ComboBox5->addItems(QZPageFill::Part("The currencies", &QZProductDetailsStore::Currencies));
    // Index -1 followed by setEditText leaves no item selected and shows "Euro" as typed text,
    // whether or not the list holds it.
    ComboBox5->setCurrentIndex(-1);
    ComboBox5->setEditText("Euro");
}

// The server writes "." whatever the user's separator is.
void TProductDetailsForm::AsShown(QVariantHash &values) const
{
    // Only the three decimal columns change, and a null value stays null. With a comma separator,
    // for example, a stored "12.5" shows as "12,5".
    for (const QString &column : decimalColumns)
        if (const QVariant stored = values.value(column); !stored.isNull())
            values[column] = stored.toString().replace('.', QLocale().decimalPoint());
}

void TProductDetailsForm::Loaded()
{
    // Each count field is notified in the order of counts.
    for (QZCountField *count : std::as_const(counts))
        count->Loaded();
}

bool TProductDetailsForm::CheckForm()
{
    // The checks run in this fixed order and stop at the first failure, so the user sees one
    // message at a time.
    return QZGuard::Run(scope + "CheckForm", false, [this] {
        const auto text = [](const QString &shown) { return QZString::Trim(shown); };
        // An empty surface passes because Values stores 0 for it. Price gets Required first, so an
        // empty price fails before it reaches this check.
        const auto decimalOrEmpty = [&text](QLineEdit *edit, const QString &label) {
            const QString typed = text(edit->text());
            if (typed.isEmpty() || QZString::IsDecimal(typed))
                return true;
            Prompt::ShowMessage("Please insert a decimal number for \"" + label + "\".");
            return false;
        };
        if (!QZDialogKit::Required(ComboBox1->currentText(), "Please choose a \"Country\".")
            || !QZDialogKit::Required(Edit1->text(), "Please choose a \"City\".")
            || !QZDialogKit::Required(Edit3->text(), "Please choose a \"Street Name\".")
            || !decimalOrEmpty(Edit8, "Total Surface") || !decimalOrEmpty(Edit9, "Level Surface")
            || !QZDialogKit::Required(Edit14->text(), "Please choose a \"Price\".") || !decimalOrEmpty(Edit14, "Price"))
            return false;
        // Reached only with a valid decimal price: "-3" fails here, while "0" passes.
        if (QZString::ToFloat(text(Edit14->text())) < 0) {
            Prompt::ShowMessage("Please insert a positive \"Price\".");
            return false;
        }
        if (!QZDialogKit::Required(ComboBox5->currentText(), "Please choose a \"Currency\"."))
            return false;
        // Counts are checked on the same collected text that Values writes, not on the edits
        // directly.
        const QVariantHash typed = binding.Collect(this);
        for (const Count &count : countChecks) {
            const QString value = typed.value(count.column).toString();
            // An empty count is allowed; Values writes 0 for it.
            if (value.isEmpty())
                continue;
            if (!IsWhole(value)) {
                Prompt::ShowMessage(QString("Please insert an integer number for \"") + count.label + "\".");
                return false;
            }
            // For example, "-0" passes as zero, and "-2" fails for Rooms Number but passes for
            // Apartment Level.
            if (!count.negativeAllowed && IsBelowZero(value)) {
                Prompt::ShowMessage(QString("Please insert a positive \"") + count.label + "\".");
                return false;
            }
        }
        return true;
    });
}

QVariantHash TProductDetailsForm::Values() const
{
    // An empty surface or price becomes "0"; any other value is rebuilt by
    // QZString::DecimalLiteral, which CheckForm has already accepted as a decimal.
    QVariantHash values = binding.Collect(this);
    for (const QString &column : decimalColumns) {
        const QString typed = values.value(column).toString();
        values[column] = typed.isEmpty() ? QString("0") : QZString::DecimalLiteral(typed);
    }
    // As typed: a conversion here would turn a number past the int range into 0.
    for (const Count &count : countChecks)
        if (values.value(count.column).toString().isEmpty())
            values[count.column] = 0;
    return values;
}
