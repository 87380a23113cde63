#pragma once

#include "transactions/QZTransactionStage.h"

#include <QDialog>

class QPushButton;
class QZListView;

// Copies contract templates into a transaction: in mode 0 the opened transaction of the main
// window's Transaction Details page, in mode 1 the one the transaction-details dialog shows.
// The server copies the documents; a name the transaction has is overwritten after a Yes.
class TAssignContToTransForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAssignContToTransForm(QWidget *parent = nullptr);

    void QZShowModal(int mode, int transactionId);
    void FillLV1();
    // True when unsure, so that the user is asked before a copy.
    // None when it could not be read, which was told.
    std::optional<bool> ContractExist(const QString &name);
    void AssignContracts();
    void EmptyForm();

    // Every way of closing ends here.
    void done(int result) override;

    int mode = 0;
    int transactionId = 0;

    QZListView *ListView1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The selected templates copied in list order, until the user cancels the rest.
    void CopySelected();
    // The transaction's stage in this mode: opened in mode 0, finalized in mode 1.
    QZTransactionStage Stage() const;
};

// Made at start-up; the Transaction Details page and the transaction-details dialog show it.
extern TAssignContToTransForm *AssignContToTransForm;
