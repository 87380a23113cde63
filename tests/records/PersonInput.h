#pragma once

#include "records/QZPersonFieldsUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

// What the tests of the person editors type and read.
namespace PersonInput
{
// The five required fields filled: Ion Pop, Romania, Cluj, Horea.
inline void TypeRequired(QZPersonFields &f)
{
    f.Edit1->setText("Ion");
    f.Edit3->setText("Pop");
    f.ComboBox1->setEditText("Romania");
    f.Edit4->setText("Cluj");
    f.Edit6->setText("Horea");
}

// The texts of the 21 fields in slot order.
inline QStringList Shown(const QZPersonFields &f)
{
    QStringList texts;
    for (QLineEdit *edit : {f.Edit1, f.Edit2, f.Edit3})
        texts << edit->text();
    texts << f.ComboBox1->currentText() << f.ComboBox2->currentText();
    for (QLineEdit *edit : {f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9})
        texts << edit->text();
    texts << f.Memo1->toPlainText();
    for (QLineEdit *edit : {f.MaskEdit1, f.MaskEdit2, f.MaskEdit3, f.Edit10, f.Edit11, f.Edit12, f.Edit13, f.Edit14})
        texts << edit->text();
    texts << f.Memo2->toPlainText();
    return texts;
}
}
