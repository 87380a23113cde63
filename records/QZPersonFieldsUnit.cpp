/*
 * Builds the person controls shared by the owner details editor and the contact dialog, and ties
 * them to their columns. The constructor makes 21 controls under fixed object names and lays them
 * out in a grid inside the given box. Binding lists those same names with their columns in slot
 * order, and FillFromDetails uses it to put a details array into whichever form holds the
 * controls. Empty and CheckRequired work through the instance's own pointers. The two combos come
 * from the form and are only placed and emptied here.
 */
#include "records/QZPersonFieldsUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZPhoneEditUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QZPersonFields::QZPersonFields(QGroupBox *box, QComboBox *country, QComboBox *state, const QString &owner)
    : ComboBox1(country), ComboBox2(state)
{
    using namespace QZDialogKit;
    // These object names are the ones Binding lists for the same controls.
    Edit1 = NewEdit("Edit1", 64);
    Edit2 = NewEdit("Edit2", 64);
    Edit3 = NewEdit("Edit3", 64);
    Edit4 = NewEdit("Edit4", 64);
    Edit5 = NewEdit("Edit5", 64);
    Edit6 = NewEdit("Edit6", 64);
    Edit7 = NewEdit("Edit7", 8);
    Edit8 = NewEdit("Edit8", 8);
    Edit9 = NewEdit("Edit9", 8);
    Memo1 = NewMemo("Memo1", 256);
    // Each phone field gets the form's trace prefix for its failures.
    MaskEdit1 = new QZPhoneEdit("MaskEdit1", owner);
    MaskEdit2 = new QZPhoneEdit("MaskEdit2", owner);
    MaskEdit3 = new QZPhoneEdit("MaskEdit3", owner);
    Edit10 = NewEdit("Edit10", 128);
    Edit11 = NewEdit("Edit11", 64);
    Edit12 = NewEdit("Edit12", 4);
    Edit13 = NewEdit("Edit13", 64);
    Edit14 = NewEdit("Edit14", 64);
    Memo2 = NewMemo("Memo2");

    // The grid is set on box, and Qt reparents every control added to it into box.
    auto *grid = new QGridLayout(box);
    int row = 0;
    // The left column takes rows 0 to 10 of grid column 0, one control per row.
    for (const auto &[label, control] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"First Name*", Edit1}, {"Middle Name", Edit2}, {"Last Name*", Edit3}, {"Country*", ComboBox1},
             {"State", ComboBox2}, {"City*", Edit4}, {"District", Edit5}, {"Street Name*", Edit6},
             {"Street Number", Edit7}, {"Block Number", Edit8}, {"Apartment Number", Edit9}})
        AddField(grid, row++, 0, label, control);
    AddField(grid, 0, 1, "Address Details", Memo1, 3);
    // Memo1 takes the first three rows of the right column, so the phone fields start at row 3.
    row = 3;
    for (const auto &[label, control] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"Home Phone", MaskEdit1}, {"Office Phone", MaskEdit2}, {"Mobile Phone", MaskEdit3},
             {"E-Mail", Edit10}, {"CNP(Personal Numerical Code)", Edit11}, {"Seria", Edit12},
             {"Seria Number", Edit13}, {"Social Security Number", Edit14}})
        AddField(grid, row++, 1, label, control);
    // Details sits on row 11, below the left column's last row, and the stretch on that row gives
    // it any spare height.
    AddField(grid, 11, 0, "Details", Memo2, 1, 3);
    grid->setRowStretch(11, 1);
}

const QZFormBinding &QZPersonFields::Binding()
{
    using Kind = QZBindingKind;
    // The entries' order is the slot order of the details array: entry 0, Edit1, is slot 0, and
    // entry 20, Memo2, is slot 20. The binding is built once, on first use.
    static const QZFormBinding binding({{"Edit1", "firstname", Kind::Text, "First Name"},
                                        {"Edit2", "middlename", Kind::Text, "Middle Name"},
                                        {"Edit3", "lastname", Kind::Text, "Last Name"},
                                        {"ComboBox1", "country", Kind::Combo, "Country"},
                                        {"ComboBox2", "state", Kind::Combo, "State"},
                                        {"Edit4", "city", Kind::Text, "City"},
                                        {"Edit5", "district", Kind::Text, "District"},
                                        {"Edit6", "street_name", Kind::Text, "Street Name"},
                                        {"Edit7", "street_number", Kind::Text, "Street Number"},
                                        {"Edit8", "block_number", Kind::Text, "Block Number"},
                                        {"Edit9", "apartment_number", Kind::Text, "Apartment Number"},
                                        {"Memo1", "address_details", Kind::Text, "Address Details"},
                                        {"MaskEdit1", "homephone", Kind::Phone, "Home Phone"},
                                        {"MaskEdit2", "officephone", Kind::Phone, "Office Phone"},
                                        {"MaskEdit3", "mobilephone", Kind::Phone, "Mobile Phone"},
                                        {"Edit10", "email", Kind::Text, "E-Mail"},
                                        {"Edit11", "cnp", Kind::Text, "CNP(Personal Numerical Code)"},
                                        {"Edit12", "seria", Kind::Text, "Seria"},
                                        {"Edit13", "seria_number", Kind::Text, "Seria Number"},
                                        {"Edit14", "social_security_number", Kind::Text, "Social Security Number"},
                                        {"Memo2", "details", Kind::Text, "Details"}});
    return binding;
}

void QZPersonFields::FillFromDetails(QWidget *form, const DetailsArray &details)
{
    Binding().FillInOrder(form, details);
}

void QZPersonFields::Empty()
{
    // The phone fields are QLineEdit controls and are cleared like the others.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, MaskEdit1, MaskEdit2,
                            MaskEdit3, Edit10, Edit11, Edit12, Edit13, Edit14})
        edit->clear();
    for (QPlainTextEdit *memo : {Memo1, Memo2})
        memo->clear();
    // The combos lose their entries as well as their choice, so the form must fill them again
    // before they are used.
    for (QComboBox *combo : {ComboBox1, ComboBox2})
        combo->clear();
}

bool QZPersonFields::CheckRequired() const
{
    using QZDialogKit::Required;
    // && stops at the first empty field, so at most one message is shown, in the order the fields
    // appear on the form.
    return Required(Edit1->text(), "Please choose a \"First Name\".")
           && Required(Edit3->text(), "Please choose a \"Last Name\".")
           && Required(ComboBox1->currentText(), "Please choose a \"Country\".")
           && Required(Edit4->text(), "Please choose a \"City\".")
           && Required(Edit6->text(), "Please choose a \"Street Name\".");
}
