#pragma once

#include "catalogue/QZFormBindingUnit.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The details array: 21 texts in the slot order of QZPersonFields (slot 0 the first name ...
// slot 20 the details), as the details picker hands a chosen record to an editor.
using DetailsArray = QStringList;

// The fields of a person with an address, phones and identity papers, shared by the owner
// details editor and the contact details dialog: their controls under the names Edit1 ..
// Edit14, ComboBox1 (country), ComboBox2 (state), Memo1, Memo2 and the phone fields MaskEdit1 ..
// MaskEdit3, bound to the columns of owner_details and contacts, in the slot order:
//   0 Edit1 firstname       7 Edit6 street_name        14 MaskEdit3 mobilephone
//   1 Edit2 middlename      8 Edit7 street_number      15 Edit10 email
//   2 Edit3 lastname        9 Edit8 block_number       16 Edit11 cnp
//   3 ComboBox1 country    10 Edit9 apartment_number   17 Edit12 seria
//   4 ComboBox2 state      11 Memo1 address_details    18 Edit13 seria_number
//   5 Edit4 city           12 MaskEdit1 homephone      19 Edit14 social_security_number
//   6 Edit5 district       13 MaskEdit2 officephone    20 Memo2 details
class QZPersonFields
{
public:
    // Makes the controls inside box: the first eleven in a left column of label and control,
    // Address Details to Social Security Number in a right one, Details across the bottom. The
    // form makes the two lists; its trace prefix (owner, "TOwnerDetailsForm::") names the
    // phone fields' failures.
    QZPersonFields(QGroupBox *box, QComboBox *country, QComboBox *state, const QString &owner);

    // The controls bound to their columns, in slot order.
    static const QZFormBinding &Binding();
    // The details into the fields of form, slot by slot, as they are: an empty slot empties
    // its field (a phone then reads "000-000-000-0000"); with fewer than 21 slots the fields
    // after the last one keep what they show. Nothing is checked, trimmed or saved.
    static void FillFromDetails(QWidget *form, const DetailsArray &details);

    // Every field empty, the lists without entries.
    void Empty();
    // First Name, Last Name, Country, City and Street Name, in this order, hold text after
    // trimming; the first that does not is told ("Please choose a \"First Name\".").
    bool CheckRequired() const;

    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QPlainTextEdit *Memo1;
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3;
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13, *Edit14;
    QPlainTextEdit *Memo2;
};
