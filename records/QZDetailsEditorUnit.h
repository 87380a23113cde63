#pragma once

#include "catalogue/QZFormBindingUnit.h"
#include "records/QZProductDetailsStore.h"

#include <QDialog>
#include <QVariantHash>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QPushButton;

// What the product details editor and the owner details editor share: the one row of a
// product that they show and store, in mode 0 (the live row) or mode 1 (a finalized
// transaction's copy), the showing and closing, the Country and State lists, the permission
// test and the save. A form derives from it, builds its controls with the names its binding
// table gives and says how to empty, fill and check them.
class QZDetailsEditor : public QDialog
{
    Q_OBJECT

public:
    // Shows the dialog modally for the product in mode 0 or 1 and returns when it closes;
    // another mode shows nothing. shownName: the product's name as the window that offered it
    // shows it, which names it when a finalized transaction's copy can no longer be saved.
    void QZShowModal(int productId, int mode, const QString &shownName = QString());

    // Every control at its value before a load; the lists emptied.
    virtual void EmptyForm() = 0;
    // The lists filled; raises when one cannot be read.
    virtual void InitForm() = 0;
    // The input is acceptable; else the first problem is shown. False after a failure.
    virtual bool CheckForm() = 0;

    // The entries of countries and of usstates, the first one chosen. Part of showing the row:
    // a list that cannot be read raises (told as a read of the countries or the states), so that
    // nothing is saved from an editor that shows the row in part.
    void FillComboBox1();
    void FillComboBox2();
    // The product has a row in tableName; true after a failure. The save goes by what its
    // UPDATE matched instead.
    bool HaveDetails();
    // Permission (QZProductEditing::MayChange, a look before the save, which asks again under its
    // locks), CheckForm, every value against its column, the row updated (or inserted when the
    // UPDATE matched none), the views that show the product refreshed, the dialog closed. A
    // refusal, a refused check or a failed write (told to the user) leaves the dialog open with
    // the input; after a refusal the windows behind read the product again.
    void SaveForm();

    // Every way of closing ends here: the dialog forgets its product and empties its controls.
    void done(int result) override;

    // The product and mode shown, and the table they select; 0, 0 and empty while closed.
    int productId = 0;
    int mode = 0;
    QString tableName;

    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    // className: the trace prefix, "TProductDetailsForm"; countryLength: ComboBox1's limit;
    // refreshTotals: a save of the product shown on the Transactions tab also rewrites its totals.
    QZDetailsEditor(const QString &className, QZProductDetailsStore::Family family, const QZFormBinding &binding,
                    int countryLength, bool refreshTotals, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    // The stored row into the controls: a NULL column leaves its control as EmptyForm and the
    // lists left it. Then Loaded. A product without its row keeps them all so.
    void LoadRow(const std::optional<QVariantHash> &row);
    // The stored texts, by column, as the controls show them (a NULL stays NULL): as stored by
    // default.
    virtual void AsShown(QVariantHash &values) const { Q_UNUSED(values); }
    virtual void Loaded() {}
    // The values written, by column: the binding's by default.
    virtual QVariantHash Values() const;
    // The bottom row: "Close" at the left, the buttons given and "Save" at the right.
    QHBoxLayout *BottomRow(const QList<QWidget *> &beforeSave = {});

    const QString scope;
    const QZFormBinding &binding;

private:
    // Emptied, then filled; a row that could not be read is told, and the editor closes with
    // nothing to save.
    void FormShow();
    void Refresh();

    const QZProductDetailsStore::Family family;
    const bool refreshTotals;
    std::optional<QZProductDetailsStore> store;
    bool rowShown = false;
};
