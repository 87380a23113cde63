#pragma once

#include "foundation/QZChangeUnit.h"

#include <QDialog>

#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QZListView;
class QZTaxRows;

// One finalized transaction over what its finalization archived: the dates it was opened and
// finalized, its details text, contract documents and taxes with their totals as the
// Transaction Details page keeps them, and both products' archived details. The product lists'
// popups edit, print and rename those archived copies, never a live product.
class TTransactionDetailsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTransactionDetailsForm(QWidget *parent = nullptr);

    void QZShowModal(int transactionId, int mainId, int secondId);
    // Everything emptied and refilled from the database; the dialogs it opens call it after their
    // changes. A transaction that could not be read, or is gone, is told, and the dialog closes
    // with nothing to act on; one that is gone leaves the Finalized Transactions page too.
    void InitTransactionDetails();
    void FillCombobox1();
    void FillListView3();
    void FillListView4();
    void ComputeTotalValues();
    // Both products' archived lists, as a step of InitTransactionDetails: raises when they cannot
    // be read.
    void FillTabTransactionData(int mainProductId, int secondProductId);
    void SaveTransactionDetails();
    void AddNewTax();
    void DeleteTransTaxes();
    void DeleteTransContracts();

    // Every way of closing ends here: no transaction, and nothing of it left in the controls.
    void done(int result) override;

    // The transaction shown and its products; 0 while closed.
    int transactionId = 0;
    int mainId = 0;
    int secondId = 0;
    // The archived prices, 0 where a product has no archived details row; the main one is the
    // base of percent taxes and of the totals.
    double mainPrice = 0;
    double secondPrice = 0;
    // The products' names as their lists show them, which the transaction keeps; empty where
    // none is shown. The popups' editors name a product by them.
    QString mainName;
    QString secondName;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
    QZListView *ListView1, *ListView2, *ListView3, *ListView4;
    QPlainTextEdit *Memo1;
    QComboBox *ComboBox1;
    QGroupBox *GroupBox1, *GroupBox2;
    QMenu *LV1PopupMenu, *LV2PopupMenu, *LV3PopupMenu, *LV4PopupMenu;
    QAction *LV1Images, *LV1ProductDetails, *LV1OwnerDetails, *LV1PrintProductDetails, *LV1Separator, *LV1Rename;
    QAction *LV2Images, *LV2ProductDetails, *LV2OwnerDetails, *LV2PrintProductDetails, *LV2Separator, *LV2Rename;
    QAction *LV3Assign, *LV3Separator, *LV3Delete, *LV4Delete;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every control empty, and no price; the ids stay.
    void EmptyForm();
    QZTaxRows Taxes() const;
    void ShowAssignContToTransForm();
    // After a change of the transaction's rows: one refused under its locks, as the transaction
    // changed meanwhile, has the dialog read again, which closes when it is gone. True then.
    bool ReadAgainWhenRefused(std::optional<QZChange::Outcome> outcome);
    // The popup of one product list with its entries; isMain: the main product's.
    void BuildProductMenu(bool isMain);

    bool rowShown = false;
};

// Made at start-up; the Finalized Transactions page shows it.
extern TTransactionDetailsForm *TransactionDetailsForm;
