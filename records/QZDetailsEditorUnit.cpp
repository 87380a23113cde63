/*
 * The base dialog for the one details row of a product. QZShowModal picks the store for the family
 * and mode, records the product and mode, and runs exec; showEvent then calls FormShow, which
 * empties the form, fills the lists through InitForm and loads the stored row. SaveForm checks
 * permission and input, writes through the store inside QZParents::Write and refreshes the
 * Transactions tab. done clears the product, mode, table and store whichever way the dialog
 * closes, and each step runs under QZGuard with the class scope as its trace prefix.
 */
#include "records/QZDetailsEditorUnit.h"

#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZPageFillUnit.h"
#include "platform/errors/Exception.h"
#include "records/QZProductEditingUnit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

QZDetailsEditor::QZDetailsEditor(const QString &className, QZProductDetailsStore::Family storeFamily,
                                 const QZFormBinding &formBinding, int countryLength, bool totals, QWidget *parent)
    : QDialog(parent), scope(className + "::"), binding(formBinding), family(storeFamily), refreshTotals(totals)
{
    // The Country limit comes from the derived form; the State limit is fixed at 64.
    ComboBox1 = QZDialogKit::NewEditableCombo("ComboBox1", countryLength);
    ComboBox2 = QZDialogKit::NewEditableCombo("ComboBox2", 64);
    BitBtn1 = QZDialogKit::NewButton("BitBtn1", "Close");
    BitBtn2 = QZDialogKit::NewButton("BitBtn2", "Save");
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        QZGuard::RunVoid(scope + "BitBtn1Click", [this] { reject(); });
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QZDetailsEditor::SaveForm);
}

QHBoxLayout *QZDetailsEditor::BottomRow(const QList<QWidget *> &beforeSave)
{
    auto *row = new QHBoxLayout;
    row->addWidget(BitBtn1);
    row->addStretch(1);
    row->addWidget(QZDialogKit::RequiredNote());
    row->addStretch(1);
    for (QWidget *button : beforeSave)
        row->addWidget(button);
    row->addWidget(BitBtn2);
    return row;
}

void QZDetailsEditor::QZShowModal(int id, int showMode, const QString &shownName)
{
    QZGuard::RunVoid(scope + "QZShowModal", [this, id, showMode, &shownName] {
        store = QZProductDetailsStore::ForMode(family, showMode, shownName);
        // An unknown mode raises before productId, mode or exec are touched, so no dialog opens.
        if (!store)
            throw Exception(QString("There is no mode %1.").arg(showMode));
        productId = id;
        mode = showMode;
        tableName = store->Table();
        exec();
    });
}

void QZDetailsEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for loads the form, not a show the window system reports on its
    // own.
    if (!event->spontaneous())
        FormShow();
}

void QZDetailsEditor::FormShow()
{
    // A row without its details is no failure: the editor shows the defaults, to be saved anew.
    const QZPageFill::Row row{family == QZProductDetailsStore::Family::Product ? "The product details"
                                                                               : "The owner details",
                              QString()};
    QZPageFill::FillDialog(this, rowShown, scope + "InitForm", row, [this] { EmptyForm(); }, [this] {
        // The details before the lists: a server that answers nothing is told as the details chosen.
        const std::optional<QVariantHash> stored = store ? store->Row(productId) : std::nullopt;
        InitForm();
        LoadRow(stored);
        return true;
    });
}

void QZDetailsEditor::done(int result)
{
    // These are cleared outside the guard, so they are reset even when emptying the form fails.
    productId = 0;
    mode = 0;
    QZGuard::RunVoid(scope + "FormClose", [this] {
        tableName.clear();
        store.reset();
        EmptyForm();
    });
    QDialog::done(result);
}

void QZDetailsEditor::FillComboBox1()
{
    QZDialogKit::FillPickList(ComboBox1, QZPageFill::Part("The countries", &QZProductDetailsStore::Countries));
}

void QZDetailsEditor::FillComboBox2()
{
    QZDialogKit::FillPickList(ComboBox2, QZPageFill::Part("The states", &QZProductDetailsStore::States));
}

void QZDetailsEditor::LoadRow(const std::optional<QVariantHash> &row)
{
    if (!row)
        return;
    // before holds the controls as EmptyForm and InitForm left them; a NULL column takes that
    // value, so a NULL state keeps the first list entry.
    const QVariantHash before = binding.Collect(this);
    QVariantHash values = *row;
    AsShown(values);
    for (auto value = values.begin(); value != values.end(); ++value)
        if (value->isNull())
            *value = before.value(value.key());
    binding.Fill(this, values);
    Loaded();
}

bool QZDetailsEditor::HaveDetails()
{
    return QZGuard::Run(scope + "HaveDetails", true, [this] { return store && store->Exists(productId); });
}

QVariantHash QZDetailsEditor::Values() const
{
    return binding.Collect(this);
}

void QZDetailsEditor::SaveForm()
{
    QZGuard::RunVoid(scope + "SaveForm", [this] {
        // Permission comes first, then the input check, then the store; any refusal returns with
        // the dialog open.
        if (!QZProductEditing::MayChange(productId, mode) || !CheckForm() || !store)
            return;
        const QVariantHash values = Values();
        if (!binding.Fits(values, tableName))
            return;
        // The id is copied so the write lambda does not read productId later.
        const int id = productId;
        // On false, the dialog stays open with the input; the last lambda reads the product again
        // after a refusal.
        if (!QZParents::Write(scope + "SaveForm", QString(), [&] { store->Save(id, values); },
                              [this] { QZProductEditing::ReadAgain(mode); }))
            return;
        Refresh();
        accept();
    });
}

void QZDetailsEditor::Refresh()
{
    QZGuard::RunVoid(scope + "SaveForm", [this] {
        QZTransactionsLink &transactions = QZTransactionsLink::Current();
        // A finalized transaction's copy rebuilds the transaction details, whichever product it
        // is.
        if (mode == 1) {
            transactions.InitTransactionDetails();
            return;
        }
        // Otherwise only a product shown as one of the two on the Transactions tab is refilled.
        if (productId != transactions.mainId && productId != transactions.secondId)
            return;
        transactions.FillTabSimpleProd(productId);
        // Totals are rewritten only by editors built with refreshTotals, and only while a
        // transaction is loaded.
        if (refreshTotals && transactions.transactionId > 0)
            transactions.ComputeTotalValues();
    });
}
