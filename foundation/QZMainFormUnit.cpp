/*
 * Prepares the main window for the logged-in user and asks before the program closes. InitMainForm
 * empties every control through EmptyForm before the tabs are loaded, so nothing a tab loads is
 * cleared afterwards. It then applies the login state to the window.
 */
#include "foundation/QZMainFormUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// Built during static initialisation and never deleted.
QZMainForm *mainFormCtl = new QZMainForm;

void QZMainForm::InitMainForm()
{
    QZGuard::RunVoid("QZMainForm::InitMainForm", [this] {
        // Nobody logged in: there is nobody to prepare the window for.
        if (mainConfig->currentUserId == 0)
            return;
        EmptyForm();
        QZSubsystems::InitTabs();
        // The caption with the user's name, and the commands enabled for him.
        MainForm->ApplyLoginState();
    });
}

void QZMainForm::EmptyForm()
{
    QZGuard::RunVoid("QZMainForm::EmptyForm", [] {
        TMainForm *form = MainForm;
        for (QLineEdit *edit : {form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6, form->Edit7,
                                form->Edit8, form->Edit9, form->Edit10, form->Edit11, form->Edit12, form->Edit13,
                                form->Edit14, form->Edit15, form->Edit16, form->Edit17, form->Edit18, form->Edit19})
            edit->clear();
        for (QLineEdit *phone : {form->MaskEdit1, form->MaskEdit2, form->MaskEdit3})
            phone->clear();
        for (QPlainTextEdit *memo : {form->Memo1, form->Memo2, form->Memo3})
            memo->clear();
        for (QCheckBox *box : {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4, form->CheckBox5,
                               form->CheckBox6, form->CheckBox7, form->CheckBox8, form->CheckBox9, form->CheckBox10,
                               form->CheckBox11, form->CheckBox12, form->CheckBox13, form->CheckBox14,
                               form->CheckBox15, form->CheckBox16, form->CheckBox17, form->CheckBox18})
            box->setChecked(false);
        // The date picker goes back to today instead of being emptied.
        form->DateTimePicker1->setDate(QDate::currentDate());
        form->TreeView1->clear();
        form->TreeView2->clear();
        for (QZListView *list : {form->ListView1, form->ListView2, form->ListView3, form->ListView4, form->ListView5,
                                 form->ListView6, form->ListView7, form->ListView8, form->ListView9,
                                 form->ListView10, form->ListView11})
            list->clear();
        // ComboBox1, 3 and 4 keep their entries and return to a set entry, the third for
        // ComboBox3. The other pick lists lose all their entries.
        form->ComboBox1->setCurrentIndex(0);
        form->ComboBox2->clear();
        form->ComboBox3->setCurrentIndex(2);
        form->ComboBox4->setCurrentIndex(0);
        for (QComboBox *combo : {form->ComboBox5, form->ComboBox6, form->ComboBox7})
            combo->clear();
        // The labels get back the texts they show with no transaction and zero amounts.
        form->Label27->setText("Transaction Opened on Date:");
        form->Label31->setText("Product Price: 0");
        form->Label35->setText("Total Taxes: 0; Total: 0");
        // RadioGroup1 starts on its first item and RadioGroup2 on its third.
        form->RadioGroup1->SetItemIndex(0);
        form->RadioGroup2->SetItemIndex(2);
    });
}

bool QZMainForm::DoExitApplication()
{
    // True is passed as the fallback, so a failure in the guarded code never keeps the program
    // open.
    return QZGuard::Run("QZMainForm::DoExitApplication", true, [] {
        // Set when the program is to end without asking, as FirstStart does after starting the
        // setup tool.
        if (mainConfig->exitApplication)
            return true;
        return Prompt::YesNo("Do you want to close the \"Domusterra\" application?", "Confirmation!")
            == Prompt::Answer::Yes;
    });
}
