#pragma once

#include "records/QZContactsListUnit.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QZListView;

// The logged-in agent's deactivated contacts, searched by one column like the Contacts tab:
// they are activated, edited or deleted here, and only here.
class TDeactivatedContactsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDeactivatedContactsForm(QWidget *parent = nullptr);

    void EmptyForm();
    void FillComboBox1();
    void SearchContacts();
    // The selected contacts active again, then this list and the Contacts tab's refreshed.
    void ActivateContacts();
    // After one confirmation, the selected contacts removed for good and this list refreshed.
    void DeleteContacts();
    void ShowContactDetails();

    void done(int result) override;

    QLineEdit *Edit1;
    QComboBox *ComboBox1;
    QPushButton *BitBtn5;
    QZListView *ListView1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QMenu *PopupMenu1;
    QAction *PMEdit, *PMActivate, *PMRefresh, *PMSeparator1, *PMDelete;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QZContactsList contacts;
};

extern TDeactivatedContactsForm *DeactivatedContactsForm;
