#pragma once

#include <QDialog>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class QZListView;
struct QZTax;

// The tax catalogue: anyone may browse it, only an active Administrator saves or deletes a
// tax. The Transaction Details page copies its taxes into transactions, so a change here
// never reaches a transaction.
class TTaxesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTaxesForm(QWidget *parent = nullptr);

    void EmptyForm();
    void InitForm();
    void FillListView1();
    bool CheckForm();
    // None when it could not be read, which was told.
    std::optional<bool> TaxNameExists(const QString &name);
    // A name the catalogue has updates that tax, whatever row is selected; a new name is added.
    void SaveTax();
    void SetFormTax(QTreeWidgetItem *row);
    void RebuildLV1Id();
    void DeleteTax();

    // Every way of closing (Escape, "Close", the close box) ends here.
    void done(int result) override;

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Edit1, *Edit2;
    QComboBox *ComboBox1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QZListView *ListView1;
    QMenu *PopupMenu1;
    QAction *Refresh1, *PMSeparator1, *Delete1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rights as stored now; a refusal shows the rank message.
    bool MayChange();
    // The tax's listed row takes its type and value; a tax not listed is appended and selected.
    void ShowSaved(const QZTax &tax);
    QTreeWidgetItem *AddTaxRow(const QZTax &tax);
    void Handle(const QString &handler, void (TTaxesForm::*method)());
};

// Made at start-up; the Transactions menu and the Transaction Details page show it.
extern TTaxesForm *TaxesForm;
