#pragma once

#include "records/QZDetailsEditorUnit.h"
#include "records/QZPersonFieldsUnit.h"

#include <memory>

class QGroupBox;

// The editor of a product owner's row: names, identity papers, address, phones, e-mail and
// notes (the fields of QZPersonFields). Mode 0 edits the live row of owner_details, mode 1 the
// copy in trans_owner_details. "Import" fills the fields from the details picker (FillForm).
class TOwnerDetailsForm : public QZDetailsEditor
{
    Q_OBJECT

public:
    explicit TOwnerDetailsForm(QWidget *parent = nullptr);
    ~TOwnerDetailsForm() override;

    void EmptyForm() override;
    void InitForm() override;
    bool CheckForm() override;

    // The picker's callback, bound to no instance: the details fill the fields of the one
    // OwnerDetailsForm slot by slot (QZPersonFields::FillFromDetails); nothing is saved.
    static void FillForm(const DetailsArray &details);

    QGroupBox *GroupBox1;
    QPushButton *BitBtn3;
    std::unique_ptr<QZPersonFields> fields;
};

extern TOwnerDetailsForm *OwnerDetailsForm;
