#pragma once

#include <QLineEdit>

// A phone number field: three, three, three and four digits, the dashes kept in the text.
// A digit place that holds nothing reads "0": on every change of its text and whenever it
// receives the focus the field writes its text back with zeros in the empty places, so that a
// cleared field reads "000-000-000-0000" and a digit taken out leaves a "0" behind.
// The main window's Agents page, the owner details editor and the contact details dialog use it.
class QZPhoneEdit : public QLineEdit
{
    Q_OBJECT

public:
    // owner: the trace prefix of the window it stands in ("TMainForm::"); a failure of the rule
    // is logged as <owner><name>Change or <owner><name>Enter.
    QZPhoneEdit(const QString &name, const QString &owner, QWidget *parent = nullptr);

    // The field's text with every empty digit place as "0": what is stored, whatever state
    // the field is in.
    static QString Filled(const QLineEdit *edit);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void PhoneRule(const char *event);

    QString owner;
};
