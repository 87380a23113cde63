/*
 * A modal dialog over the tax catalogue: it lists every tax, fills its fields from a selected row,
 * and saves or deletes one tax at a time. Saving and deleting first check the user's stored
 * rights. They then write under locks on the users and tax tables, with the rights checked again.
 * On success they patch the list in place and refill the transactions controller's ComboBox2.
 * Every handler runs under QZGuard with a "TTaxesForm::" name. Showing the dialog reads the list
 * and every close empties it, while the key shortcuts arrive through the event filter installed in
 * the constructor.
 */
#include "transactions/TaxesFormUnit.h"

#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZParentsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZNamedSave.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/QZTaxesStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TTaxesForm *TaxesForm = nullptr;

namespace
{
// Prefix of every handler name passed to QZGuard, as in "TTaxesForm::SaveTax".
const QString scope = "TTaxesForm::";
const QString rightsMessage = "You do not have the right to save or delete a \"Tax\".\n\n"
                              "Your rank is \"User\".\n"
                              "Only users with rank \"Administrator\" have the right to save or delete a \"Tax\".";
// Column 0 holds the row's position, which RebuildLV1Id renumbers.
constexpr int nameColumn = 1;
constexpr int fixColumn = 2;
constexpr int percentColumn = 3;

// The rank and the catalogue looked at again under the locks a change of the catalogue writes with.
const QStringList catalogueTables{"users", "tax"};

// The "Fix Value" and "Percent (%) Value" cells of a tax.
QStringList ValueCells(int type, const QString &valueText)
{
    // Type 0 fills only the fix cell. Any other type fills the percent cell with "%" appended, so
    // type 1 with "12.5" gives "" and "12.5%". SetFormTax relies on this: an empty fix cell means
    // a percent tax.
    if (type == 0)
        return {valueText, QString()};
    return {QString(), valueText + "%"};
}

QPushButton *NewButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in the fields saves; no button takes it over.
    button->setAutoDefault(false);
    return button;
}

QLabel *NewLabel(const QString &name, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}
}

TTaxesForm::TTaxesForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "TaxesForm", "Taxes");

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(128);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setMaxLength(32);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"Fix Value", "Percent (%) Value"});
    Label1 = NewLabel("Label1", "Tax Name", Edit1);
    Label3 = NewLabel("Label3", "Tax Value", Edit2);
    Label2 = NewLabel("Label2", "Tax Type", ComboBox1);
    BitBtn2 = NewButton("BitBtn2", "Save", this);
    ListView1 = new QZListView("ListView1",
                               {{"Id", 50}, {"Tax Name", 280}, {"Fix Value", 100}, {"Percent (%) Value", 100}},
                               false, this);
    BitBtn1 = NewButton("BitBtn1", "Close", this);
    BitBtn4 = NewButton("BitBtn4", "Refresh", this);
    BitBtn3 = NewButton("BitBtn3", "Delete", this);

    // Without a main window the menu entries get empty icons.
    const QZImageList *pictures = MainForm ? MainForm->PopupMenuImageList : nullptr;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Refresh1 = PopupMenu1->addAction(pictures ? pictures->Icon(QZPictures::MenuRefresh) : QIcon(), "Refresh");
    Refresh1->setObjectName("Refresh1");
    PMSeparator1 = PopupMenu1->addSeparator();
    PMSeparator1->setObjectName("PMSeparator1");
    PMSeparator1->setEnabled(false);
    Delete1 = PopupMenu1->addAction(pictures ? pictures->Icon(QZPictures::MenuDelete) : QIcon(), "Delete");
    Delete1->setObjectName("Delete1");
    // The popup opens at the click point, mapped from this dialog to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { PopupMenu1->popup(mapToGlobal(point)); });

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(ComboBox1, 2, 1);
    fields->addWidget(BitBtn2, 2, 2);
    QHBoxLayout *buttons = QZDialogKit::ButtonRow(BitBtn1, {BitBtn4, BitBtn3});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    WindowFit::FixSize(*this, QSize(580, 420));

    // The filter sees key presses on the two edits, the combo box and the list; see eventFilter.
    for (QWidget *field : std::initializer_list<QWidget *>{Edit1, Edit2, ComboBox1, ListView1})
        field->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Handle("BitBtn2Click", &TTaxesForm::SaveTax); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Handle("BitBtn3Click", &TTaxesForm::DeleteTax); });
    connect(Delete1, &QAction::triggered, this, [this] { Handle("Delete1Click", &TTaxesForm::DeleteTax); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Handle("BitBtn4Click", &TTaxesForm::InitForm); });
    connect(Refresh1, &QAction::triggered, this, [this] { Handle("Refresh1Click", &TTaxesForm::InitForm); });
    // Only a newly selected row fills the fields; a deselection leaves them as they are.
    connect(ListView1, &QZListView::SelectItem, this, [this](QTreeWidgetItem *row, bool selected) {
        if (selected)
            QZGuard::RunVoid(scope + "ListView1SelectItem", [this, row] { SetFormTax(row); });
    });
}

void TTaxesForm::Handle(const QString &handler, void (TTaxesForm::*method)())
{
    // Runs the method under QZGuard, named by the scope followed by the handler's name.
    QZGuard::RunVoid(scope + handler, [this, method] { (this->*method)(); });
}

void TTaxesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system's own shows (restoring) are no new showing.
    if (!event->spontaneous())
        Handle("FormShow", &TTaxesForm::InitForm);
}

void TTaxesForm::done(int result)
{
    // EmptyForm runs before the base class closes, whatever the result.
    Handle("FormClose", &TTaxesForm::EmptyForm);
    QDialog::done(result);
}

bool TTaxesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Delete in the list deletes the selected tax; returning true keeps the key from reaching
        // the widget.
        if (watched == ListView1 && key == Qt::Key_Delete) {
            Handle("ListView1KeyDown", &TTaxesForm::DeleteTax);
            return true;
        }
        // Return or Enter in either edit or the combo box saves, under a name taken from the
        // field, e.g. "Edit2KeyDown".
        if (watched != ListView1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Handle(watched->objectName() + "KeyDown", &TTaxesForm::SaveTax);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTaxesForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        Edit1->clear();
        Edit2->clear();
        // Index 1 is "Percent (%) Value", so a cleared form starts as a percent tax.
        ComboBox1->setCurrentIndex(1);
        ListView1->clear();
    });
}

void TTaxesForm::InitForm()
{
    QZGuard::RunVoid(scope + "InitForm", [this] {
        EmptyForm();
        FillListView1();
        // Focus lands on the name field after the list has been read.
        Edit1->setFocus();
    });
}

void TTaxesForm::FillListView1()
{
    QZListRead::Fill(scope + "FillListView1", "The taxes", ListView1, [this] {
        // The list is cleared inside the read too, so refreshing never doubles the rows.
        ListView1->clear();
        for (const QZTax &tax : QZTaxesStore::Catalogue())
            AddTaxRow(tax);
    });
}

QTreeWidgetItem *TTaxesForm::AddTaxRow(const QZTax &tax)
{
    // The cells are the name followed by the two value cells; ShowSaved and DeleteTax find the
    // tax's id in the row's info.
    return ListView1->AddNumberedRow(QStringList{tax.name} + ValueCells(tax.type, tax.valueText), tax.Payload("tax"));
}

bool TTaxesForm::CheckForm()
{
    return QZGuard::Run(scope + "CheckForm", false, [this] {
        // The checks run in field order and only the first failure is shown. The value is tested
        // trimmed, so "  12.5 " passes as decimal.
        const QString value = QZString::Trim(Edit2->text());
        QString refusal;
        if (QZString::Trim(Edit1->text()).isEmpty())
            refusal = "Please insert a \"Tax Name\".";
        else if (value.isEmpty())
            refusal = "Please insert a \"Tax Value\".";
        else if (!QZString::IsDecimal(value))
            refusal = "Please insert a decimal value for field \"Tax Value\".";
        else if (QZString::Trim(ComboBox1->currentText()).isEmpty())
            refusal = "Please choose \"Tax Type\".";
        if (!refusal.isEmpty())
            Prompt::ShowMessage(refusal);
        // An empty refusal means every check passed.
        return refusal.isEmpty();
    });
}

std::optional<bool> TTaxesForm::TaxNameExists(const QString &name)
{
    // A failed read yields no value, and SaveTax then stops without writing.
    return QZActionFailure::Needed(scope + "TaxNameExists", "The taxes",
                                   [&name] { return QZTaxesStore::NameExists(name); });
}

bool TTaxesForm::MayChange()
{
    // The rank and state as stored now: he may have been demoted or deactivated since his login.
    return QZChecks::ActiveAdministratorRights(scope + "MayChange", rightsMessage);
}

void TTaxesForm::SaveTax()
{
    QZGuard::RunVoid(scope + "SaveTax", [this] {
        // The rights are checked before the fields, so a user without rights never sees a field
        // message.
        if (!MayChange() || !CheckForm())
            return;
        const QString name = QZString::Trim(Edit1->text());
        const QString valueText = QZString::Trim(Edit2->text());
        // Any type text without "Fix Value" counts as a percent tax (1), matching ValueCells.
        const int type = QZString::Trim(ComboBox1->currentText()).contains("Fix Value") ? 0 : 1;
        // Written with "." whatever the user's separator (the server would cut "12,5" to 12), and
        // as the digits typed, so that no digit is rounded on the way.
        const QString value = QZString::DecimalLiteral(valueText);
        using Schemator::QZSchema::ColumnType;
        // Both the trimmed name and the literal that will be written are checked against the tax
        // table's column types; either not fitting stops the save before any write.
        if (!QZFieldCheck::Fits(Label1->text(), name, ColumnType("tax", "name"))
            || !QZFieldCheck::Fits(Label3->text(), value, ColumnType("tax", "value")))
            return;
        // Existence is first read outside the locks. The locked write reads it again, and
        // QZNamedSave::Replaces weighs the two answers to decide between updating and adding.
        const std::optional<bool> exists = TaxNameExists(name);
        if (!exists)
            return;
        // A tax of that name added meanwhile is not replaced unasked; one deleted meanwhile is
        // added again, as typed.
        bool updated = false;
        // Inside the locks the rights are checked once more before writing. UpdateNamed takes the
        // name first and Add takes it last. The second callable given to Write refills the list.
        if (!QZParents::Write(scope + "SaveTax", QString(), [&] {
                const QZTableLocks locks(catalogueTables);
                QZParents::ActiveAdministrator(rightsMessage);
                updated = QZNamedSave::Replaces(*exists, QZTaxesStore::NameExists(name), "Tax \"" + name + "\"",
                                                "save");
                if (updated)
                    QZTaxesStore::UpdateNamed(name, type, value);
                else
                    QZTaxesStore::Add(type, value, name);
            }, [this] { FillListView1(); }))
            return;
        // The tax is read back from the catalogue by name, so ShowSaved gets the stored id and
        // type; a name no longer found leaves the list unpatched.
        if (std::optional<QZTax> saved = QZTaxesStore::CatalogueTaxNamed(name)) {
            // An updated row shows the value as typed.
            if (updated)
                saved->valueText = valueText;
            ShowSaved(*saved);
        }
        // Runs after every successful write, whether or not the tax was found again.
        mainFormTransactions->FillCombobox2();
    });
}

void TTaxesForm::ShowSaved(const QZTax &tax)
{
    // Rows are matched by the id in their info. Only the type and the two value cells change,
    // because a matching row already shows that name.
    for (int index = 0; index < ListView1->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = ListView1->topLevelItem(index);
        QZItemInfo info = QZListView::Info(row);
        if (info.id != tax.id)
            continue;
        info.type = tax.type;
        row->setData(0, Qt::UserRole, QVariant::fromValue(info));
        const QStringList cells = ValueCells(tax.type, tax.valueText);
        row->setText(fixColumn, cells.at(0));
        row->setText(percentColumn, cells.at(1));
        return;
    }
    // A tax not yet listed is appended and becomes the current row.
    ListView1->setCurrentItem(AddTaxRow(tax));
}

void TTaxesForm::SetFormTax(QTreeWidgetItem *row)
{
    QZGuard::RunVoid(scope + "SetFormTax", [this, row] {
        Edit1->setText(row->text(nameColumn));
        const QString fixed = row->text(fixColumn);
        // A non-empty fix cell marks a fixed tax (index 0); otherwise the percent cell is used.
        if (!fixed.isEmpty()) {
            Edit2->setText(fixed);
            ComboBox1->setCurrentIndex(0);
        } else {
            QString percent = row->text(percentColumn);
            // Drops the "%" that ValueCells appended, so "12.5%" goes back into the field as
            // "12.5".
            percent.chop(1);
            Edit2->setText(percent);
            ComboBox1->setCurrentIndex(1);
        }
    });
}

void TTaxesForm::RebuildLV1Id()
{
    QZGuard::RunVoid(scope + "RebuildLV1Id", [this] {
        // Column 0 becomes the 1-based position: after the second of three rows is deleted, the
        // former third shows 2.
        for (int index = 0; index < ListView1->topLevelItemCount(); ++index)
            ListView1->topLevelItem(index)->setText(0, QString::number(index + 1));
    });
}

void TTaxesForm::DeleteTax()
{
    QZGuard::RunVoid(scope + "DeleteTax", [this] {
        if (!MayChange())
            return;
        // Only the first selected row is deleted; with none selected nothing happens.
        const QList<QTreeWidgetItem *> selected = ListView1->SelectedRows();
        if (selected.isEmpty())
            return;
        QTreeWidgetItem *row = selected.first();
        const int id = QZListView::Info(row).id;
        // The store deletes by the id held in the row's info, under the same locks and rights
        // check as saving.
        if (!QZParents::Write(scope + "DeleteTax", QString(), [id] {
                const QZTableLocks locks(catalogueTables);
                QZParents::ActiveAdministrator(rightsMessage);
                QZTaxesStore::Delete(id);
            }, [this] { FillListView1(); }))
            return;
        // Deleting the item removes it from the list without rereading the catalogue, so the
        // positions are renumbered next.
        delete row;
        RebuildLV1Id();
        mainFormTransactions->FillCombobox2();
    });
}
