#pragma once

#include "records/QZPersonFieldsUnit.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The editor of one of the logged-in agent's contacts: the person fields of QZPersonFields and
// the hidden "Public" box. ContactId 0 adds a new contact; another id edits that contact, which
// only its own agent may save. A save refreshes the list the user came from.
class TContactDetailsForm : public QDialog
{
    Q_OBJECT

public:
    // The message of a save that found the contact gone or handed to another agent.
    static const QString notSavedMessage;

    explicit TContactDetailsForm(QWidget *parent = nullptr);
    ~TContactDetailsForm() override;

    // Shows the dialog modally for the contact and returns when it closes.
    void QZShowModal(int contactId);

    void EmptyForm();
    // The contact's row read, whoever owns it, then the country and state lists filled and the row
    // shown; false when the contact is gone. Raises when its row or its lists cannot be read.
    bool InitForm();
    // Part of showing the contact: a list that cannot be read raises (told as a read of the
    // countries or the states), so that nothing is saved from an editor that shows the contact in
    // part.
    void FillComboBox1();
    void FillComboBox2();
    bool CheckForm();
    // CheckForm, every value against its column, the row inserted or updated, the list refreshed,
    // the dialog closed. A refused check or value, or a write that failed or matched nothing (told
    // to the user), leaves it open; after a refusal or a row matched by none the list is read
    // again.
    void SaveForm();

    // The picker's callback, bound to no instance: the details fill the fields of the one
    // ContactDetailsForm slot by slot; nothing is saved.
    static void FillForm(const DetailsArray &details);

    // Every way of closing ends here: the dialog forgets its contact and empties its controls.
    void done(int result) override;

    int ContactId = 0;

    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    std::unique_ptr<QZPersonFields> fields;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Emptied, then filled; a contact that could not be read, or is gone, is told, and the
    // dialog closes with nothing to save. A contact that is gone leaves the list it came from.
    void FormShow();
    // The list that the user came from: the deactivated contacts while their dialog shows, else
    // the Contacts tab.
    void RefreshList();

    bool rowShown = false;
};

extern TContactDetailsForm *ContactDetailsForm;
