#pragma once

#include "records/QZDetailsEditorUnit.h"

#include <QList>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QZCountField;
class QZUpDown;

// The editor of a product's details row: its address, surfaces, counts, price and rent terms,
// for every type of product alike. Mode 0 edits the live row of product_details, mode 1 the
// copy in trans_product_details. Numbers are checked and converted before they are written:
// surfaces and price are read with the user's decimal separator and stored as decimal text with
// "." built from the typed digits, counts as whole numbers; an empty surface or count stores 0.
class TProductDetailsForm : public QZDetailsEditor
{
    Q_OBJECT

public:
    explicit TProductDetailsForm(QWidget *parent = nullptr);

    void EmptyForm() override;
    void InitForm() override;
    bool CheckForm() override;
    void FillComboBox3();
    void FillComboBox4();
    // The currencies, "Euro" typed; raises as FillComboBox1 does.
    void FillComboBox5();

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    QZUpDown *UpDown1;
    QPlainTextEdit *Memo1;
    QLineEdit *Edit8, *Edit9;
    QComboBox *ComboBox3;
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13;
    QZUpDown *UpDown2, *UpDown3, *UpDown4, *UpDown5;
    QLineEdit *Edit14;
    QComboBox *ComboBox5;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QComboBox *ComboBox4;
    QPlainTextEdit *Memo2;

protected:
    void AsShown(QVariantHash &values) const override;
    void Loaded() override;
    QVariantHash Values() const override;

private:
    QList<QZCountField *> counts;
};

extern TProductDetailsForm *ProductDetailsForm;
