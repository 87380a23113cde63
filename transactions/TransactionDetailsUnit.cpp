/*
 * Shows one finalized transaction in a modal dialog: its dates, its details text, its contracts,
 * its taxes with their totals, and both products' archived details. QZShowModal stores the
 * transaction and product ids and runs exec. The first show that is not spontaneous calls
 * InitTransactionDetails, which refills every control through QZPageFill::FillDialog. done clears
 * the ids and every control. Saving the text, adding or removing a tax and removing a contract all
 * pass the Finalized stage to their helpers. When a change comes back Refused,
 * ReadAgainWhenRefused reads the whole dialog again. The shared state is transactionId, mainId,
 * secondId and mainPrice, and Taxes() reads these afresh on each call.
 */
#include "transactions/TransactionDetailsUnit.h"

#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZUnreadUnit.h"
#include "platform/forms/WindowFit.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZContractList.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/QZProductBlock.h"
#include "transactions/QZTaxAssigning.h"
#include "transactions/QZTaxRows.h"
#include "transactions/QZTransactionDetailsText.h"
#include "transactions/QZTransactionsStore.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>
#include <tuple>
#include <utility>

TTransactionDetailsForm *TransactionDetailsForm = nullptr;

namespace
{
// Prefix joined to each handler's name for QZGuard and the fill helpers, giving labels such as
// "TTransactionDetailsForm::AddNewTax".
const QString scope = "TTransactionDetailsForm::";
// The row handed to FillDialog; its second text is the message for a transaction that can no
// longer be read from the store.
const QZPageFill::Row shownTransaction{"The transaction",
                                       "The transaction no longer exists: it may have been deleted by another user."};
// The rows of a product's list shown at the first size: its name and the address in its details.
constexpr int productRowsShown = 12;

QIcon Icon(QZPictures::Menu picture)
{
    // Without the main form the icon is empty, so controls can still be built when MainForm is
    // null.
    return MainForm ? MainForm->PopupMenuImageList->Icon(picture) : QIcon();
}

QPushButton *NewButton(const QString &name, const QString &caption, QZPictures::Menu picture, QWidget *parent)
{
    auto *button = new QPushButton(Icon(picture), caption, parent);
    button->setObjectName(name);
    // Enter belongs to the tax combo.
    button->setAutoDefault(false);
    return button;
}

QLabel *NewLabel(const QString &name, const QString &caption, bool bold, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QAction *NewEntry(QMenu *menu, const QString &name, const QString &caption, QZPictures::Menu picture)
{
    QAction *entry = menu->addAction(Icon(picture), caption);
    entry->setObjectName(name);
    return entry;
}

QAction *NewSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    separator->setEnabled(false);
    return separator;
}

QMenu *NewPopup(const QString &name, QZListView *list)
{
    // The menu is parented to the list and lives as long as the list does.
    auto *menu = new QMenu(list);
    menu->setObjectName(name);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is mapped through the list's viewport to screen coordinates, so the
    // popup opens under the cursor.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [menu, list](const QPoint &point) { menu->popup(list->viewport()->mapToGlobal(point)); });
    return menu;
}

// A product's Name/Value list inside its titled box.
QGroupBox *ProductBox(const QString &name, const QString &title, QZListView *list)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(name);
    auto *inside = new QVBoxLayout(box);
    inside->addWidget(list);
    return box;
}

// The header's dates as the program shows dates.
QString Shown(const QDate &date)
{
    // Uses the default locale with the format from the main configuration, not the locale's own
    // short or long format.
    return QLocale().toString(date, mainConfig->dateFormat);
}
}

TTransactionDetailsForm::TTransactionDetailsForm(QWidget *parent) : QDialog(parent)
{
    // Builds the controls, then the popups, then the layouts, then the signal wiring; the handlers
    // read the member pointers, so the controls must exist before the wiring.
    QZDialogKit::SetUpDialog(*this, "TransactionDetailsForm", "Transaction Details");

    Label1 = NewLabel("Label1", QString(), true, this);
    // Both dates, set when shown, may be wider than the dialog: the line wraps.
    Label1->setWordWrap(true);
    BitBtn3 = NewButton("BitBtn3", "Assign", QZPictures::MenuAdd, this);
    BitBtn4 = NewButton("BitBtn4", "Delete", QZPictures::MenuDelete, this);
    ListView3 = new QZListView("ListView3", {{"Contracts", 240}}, true, this);
    Label4 = NewLabel("Label4", "Details", false, this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label4->setBuddy(Memo1);
    Label2 = NewLabel("Label2", QString(), true, this);
    QFont underlined = Label2->font();
    underlined.setUnderline(true);
    Label2->setFont(underlined);
    Label3 = NewLabel("Label3", QString(), true, this);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setToolTip("Total = Total Taxes + Product Price");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumContentsLength(10);
    Label5 = NewLabel("Label5", "Add Taxe", false, this);
    Label5->setBuddy(ComboBox1);
    BitBtn5 = NewButton("BitBtn5", "Add", QZPictures::MenuAdd, this);
    BitBtn6 = NewButton("BitBtn6", "Delete", QZPictures::MenuDelete, this);
    ListView4 = new QZListView("ListView4", {{"Id", 50}, {"Name", 272}, {"Fixed Value", 100}, {"Percent Value", 100}},
                               true, this);
    ListView1 = new QZListView("ListView1", {{"Name", 100}, {"Value", 140}}, false, this);
    ListView2 = new QZListView("ListView2", {{"Name", 100}, {"Value", 140}}, false, this);
    GroupBox1 = ProductBox("GroupBox1", " Main Product \"Seller\" or \"Offer for Rent\" ", ListView1);
    GroupBox2 = ProductBox("GroupBox2", " Second Product \"Buyer\" or \"Ask to Rent\" ", ListView2);
    BitBtn1 = NewButton("BitBtn1", "Close", QZPictures::MenuExit, this);
    BitBtn2 = NewButton("BitBtn2", "Save", QZPictures::MenuSave, this);

    BuildProductMenu(true);
    BuildProductMenu(false);
    LV3PopupMenu = NewPopup("LV3PopupMenu", ListView3);
    LV3Assign = NewEntry(LV3PopupMenu, "LV3Assign", "Assign", QZPictures::MenuAdd);
    LV3Separator = NewSeparator(LV3PopupMenu, "LV3Separator");
    LV3Delete = NewEntry(LV3PopupMenu, "LV3Delete", "Delete", QZPictures::MenuDelete);
    LV4PopupMenu = NewPopup("LV4PopupMenu", ListView4);
    LV4Delete = NewEntry(LV4PopupMenu, "LV4Delete", "Delete", QZPictures::MenuDelete);

    auto *contracts = new QVBoxLayout;
    auto *contractButtons = new QHBoxLayout;
    contractButtons->addWidget(BitBtn3);
    contractButtons->addWidget(BitBtn4);
    contractButtons->addStretch(1);
    contracts->addLayout(contractButtons);
    contracts->addWidget(ListView3, 1);
    auto *details = new QVBoxLayout;
    details->addWidget(Label4);
    details->addWidget(Memo1, 1);
    auto *upper = new QHBoxLayout;
    upper->addLayout(contracts, 1);
    upper->addLayout(details, 1);
    auto *tax = new QHBoxLayout;
    tax->addWidget(Label5);
    tax->addWidget(ComboBox1, 1);
    tax->addWidget(BitBtn5);
    tax->addWidget(BitBtn6);
    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(Label1);
    topLayout->addLayout(upper, 1);
    topLayout->addWidget(Label2);
    topLayout->addLayout(tax);
    topLayout->addWidget(ListView4, 1);
    topLayout->addWidget(Label3);

    auto *products = new QSplitter(Qt::Horizontal, this);
    // The splitter cannot collapse its children, and this keeps the main product's box at least
    // 100 pixels wide, or wider if its hint asks for more.
    GroupBox1->setMinimumWidth(qMax(100, GroupBox1->minimumSizeHint().width()));
    products->addWidget(GroupBox1);
    products->addWidget(GroupBox2);
    products->setChildrenCollapsible(false);

    QHBoxLayout *bottom = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top, 1);
    layout->addWidget(products, 1);
    layout->addLayout(bottom);
    // The first size below is read after the row counts are set, and it never goes under this
    // 600×550 minimum.
    setMinimumSize(600, 550);
    // Each product's list shows a good part of its rows at the first size.
    ListView1->SetRowsShown(productRowsShown);
    ListView2->SetRowsShown(productRowsShown);
    WindowFit::StartSize(*this, QSize(600, 550).expandedTo(sizeHint()));
    WindowFit::Centre(*this);

    // The handlers that run one operation each.
    using Operation = void (TTransactionDetailsForm::*)();
    // Builds one slot per handler: it calls the member function through a pointer to member, under
    // QZGuard::RunVoid labelled with scope plus the handler's name.
    const auto handle = [this](const QString &handler, Operation operation) {
        return [this, handler, operation] {
            QZGuard::RunVoid(scope + handler, [this, operation] { (this->*operation)(); });
        };
    };
    // Close only rejects; done then clears the ids and the controls.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // The contract buttons and the LV3 menu entries call the same members, so Assign and Delete
    // act the same whether clicked or chosen from the popup.
    for (const auto &[button, handler, operation] :
         {std::tuple{BitBtn2, "BitBtn2Click", &TTransactionDetailsForm::SaveTransactionDetails},
          std::tuple{BitBtn3, "BitBtn3Click", &TTransactionDetailsForm::ShowAssignContToTransForm},
          std::tuple{BitBtn4, "BitBtn4Click", &TTransactionDetailsForm::DeleteTransContracts},
          std::tuple{BitBtn5, "BitBtn5Click", &TTransactionDetailsForm::AddNewTax},
          std::tuple{BitBtn6, "BitBtn6Click", &TTransactionDetailsForm::DeleteTransTaxes}})
        connect(button, &QPushButton::clicked, this, handle(handler, operation));
    for (const auto &[entry, handler, operation] :
         {std::tuple{LV3Assign, "LV3AssignClick", &TTransactionDetailsForm::ShowAssignContToTransForm},
          std::tuple{LV3Delete, "LV3DeleteClick", &TTransactionDetailsForm::DeleteTransContracts},
          std::tuple{LV4Delete, "LV4DeleteClick", &TTransactionDetailsForm::DeleteTransTaxes}})
        connect(entry, &QAction::triggered, this, handle(handler, operation));
    // Lets eventFilter catch Return and Enter in the tax combo, which the buttons leave free
    // because they are not auto-default.
    ComboBox1->installEventFilter(this);
}

void TTransactionDetailsForm::BuildProductMenu(bool isMain)
{
    const QString prefix = isMain ? "LV1" : "LV2";
    QMenu *menu = NewPopup(prefix + "PopupMenu", isMain ? ListView1 : ListView2);
    (isMain ? LV1PopupMenu : LV2PopupMenu) = menu;
    // Pointers to members rather than values: the id and name are read when an entry is triggered,
    // so each entry acts on the transaction shown at that moment, not on the one shown when the
    // menu was built.
    const int TTransactionDetailsForm::*id =
        isMain ? &TTransactionDetailsForm::mainId : &TTransactionDetailsForm::secondId;
    const QString TTransactionDetailsForm::*shown =
        isMain ? &TTransactionDetailsForm::mainName : &TTransactionDetailsForm::secondName;
    // Each entry acts on the list's product whatever row is selected.
    const auto entry = [&](QAction *&member, const QString &name, const QString &caption, QZPictures::Menu picture,
                           const std::function<void(int, const QString &)> &open) {
        member = NewEntry(menu, prefix + name, caption, picture);
        connect(member, &QAction::triggered, this, [this, id, shown, handler = prefix + name + "Click", open] {
            // The inner lambda refers to the outer slot's own copy of open; it runs at once inside
            // RunVoid, so that copy is still alive.
            QZGuard::RunVoid(scope + handler, [this, id, shown, &open] { open(this->*id, this->*shown); });
        });
    };
    entry(isMain ? LV1Images : LV2Images, "Images", "Images", QZPictures::MenuImages,
          [](int product, const QString &name) { QZRecordsLink::Current().ShowProductImages(product, 1, name); });
    entry(isMain ? LV1ProductDetails : LV2ProductDetails, "ProductDetails", "Product Details",
          QZPictures::MenuDetails,
          [](int product, const QString &name) { QZRecordsLink::Current().ShowProductDetails(product, 1, name); });
    entry(isMain ? LV1OwnerDetails : LV2OwnerDetails, "OwnerDetails", "Owner Details", QZPictures::MenuDetails,
          [](int product, const QString &name) { QZRecordsLink::Current().ShowOwnerDetails(product, 1, name); });
    entry(isMain ? LV1PrintProductDetails : LV2PrintProductDetails, "PrintProductDetails", "Print Product Details",
          QZPictures::MenuPrint,
          [isMain](int product, const QString &) { QZRecordsLink::Current().PrintProductDetails(product, isMain, 1); });
    (isMain ? LV1Separator : LV2Separator) = NewSeparator(menu, prefix + "Separator");
    // The rename dialog reads and shows the name itself.
    entry(isMain ? LV1Rename : LV2Rename, "Rename", "Rename", QZPictures::MenuEdit,
          [isMain](int product, const QString &) { TransRenameProdForm->QZShowModal(product, isMain, 1); });
}

void TTransactionDetailsForm::QZShowModal(int transaction, int main, int second)
{
    // The ids are set before exec so that the read started by showEvent sees them; exec returns
    // only after done has reset them to 0.
    QZGuard::RunVoid(scope + "QZShowModal", [=, this] {
        transactionId = transaction;
        mainId = main;
        secondId = second;
        exec();
    });
}

void TTransactionDetailsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimizing; they
    // keep what is shown instead of reading again.
    if (!event->spontaneous())
        QZGuard::RunVoid(scope + "FormShow", [this] { InitTransactionDetails(); });
}

bool TTransactionDetailsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Both the main Return key and the keypad Enter add the selected tax. The event is
            // consumed, so neither the combo nor the dialog handles it as well.
            QZGuard::RunVoid(scope + "ComboBox1KeyDown", [this] { AddNewTax(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTransactionDetailsForm::done(int result)
{
    // The ids are cleared here because EmptyForm leaves them alone.
    transactionId = 0;
    mainId = 0;
    secondId = 0;
    EmptyForm();
    QDialog::done(result);
}

void TTransactionDetailsForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        // With both prices at 0, any Taxes() built before the next read has a base of 0.
        mainPrice = 0;
        secondPrice = 0;
        mainName.clear();
        secondName.clear();
        for (QLabel *label : {Label1, Label2, Label3})
            label->clear();
        Memo1->clear();
        for (QZListView *list : {ListView1, ListView2, ListView3, ListView4})
            list->clear();
        // Without a transaction they show nothing, which is no failed read.
        QZUnread::Clear(ListView3);
        QZUnread::Clear(ListView4);
        ComboBox1->clear();
    });
}

QZTaxRows TTransactionDetailsForm::Taxes() const
{
    // The main id is copied into the currency lookup, so the lookup keeps using the product that
    // was main when these rows were built.
    const int product = mainId;
    return QZTaxRows(transactionId, mainPrice,
                     [product] { return mainFormTransactions->GetProductCurrency2(product); });
}

void TTransactionDetailsForm::InitTransactionDetails()
{
    const auto empty = [this] { EmptyForm(); };
    // Set inside the fill lambda and read only after FillDialog returns.
    bool gone = false;
    QZPageFill::FillDialog(this, rowShown, scope + "InitTransactionDetails", shownTransaction, empty, [this, &gone] {
        // Shown without a transaction: nothing to show, and nothing gone.
        if (transactionId == 0)
            return true;
        const std::optional<QZTransactionText> text = QZTransactionsStore::Text(transactionId);
        // No text for the transaction is taken as gone: the lambda reports a failure and marks
        // gone, so the page's list is refilled below.
        if (!text) {
            gone = true;
            return false;
        }
        // The price an editor may have changed, before the tax amounts that rest on it.
        for (auto [id, price] : {std::pair{mainId, &mainPrice}, std::pair{secondId, &secondPrice}}) {
            const double archived = mainFormTransactions->GetProductPrice2(id);
            // -1: no archived details row, which counts as no price.
            *price = archived == -1 ? 0 : archived;
        }
        // The catalogue's taxes are no part of the transaction: a list that could not be read is told
        // as such, and the transaction is shown.
        FillCombobox1();
        QZContractList(ListView3).Fill(transactionId);
        // Fills the taxes with mainPrice as the loop above set it, before FillTabTransactionData
        // can replace that price.
        Taxes().Fill(ListView4);
        Memo1->setPlainText(text->details);
        Label1->setText("Transaction opened on date \"" + Shown(text->openDate) + "\" and finalized on date \""
                        + Shown(text->finalizeDate) + "\"");
        FillTabTransactionData(mainId, secondId);
        // A fresh QZTaxRows built after FillTabTransactionData, so the totals rest on mainPrice as
        // that step may have reset it.
        Taxes().ShowTotals(ListView4, Label2, Label3);
        return true;
    });
    // The page it was chosen from no longer offers it either.
    if (gone)
        mainFormTransactions->FillListView9();
}

void TTransactionDetailsForm::FillCombobox1()
{
    QZTaxAssigning::FillCombo(ComboBox1, transactionId, scope + "FillCombobox1");
}

void TTransactionDetailsForm::FillListView3()
{
    QZListRead::Fill(scope + "FillListView3", "The transaction's contracts", ListView3,
                     [this] { QZContractList(ListView3).Fill(transactionId); });
}

void TTransactionDetailsForm::FillListView4()
{
    QZListRead::Fill(scope + "FillListView4", "The transaction's taxes", ListView4,
                     [this] { Taxes().Fill(ListView4); });
}

void TTransactionDetailsForm::ComputeTotalValues()
{
    Taxes().ShowTotalsAfterChange(scope + "ComputeTotalValues", ListView4, Label2, Label3);
}

void TTransactionDetailsForm::FillTabTransactionData(int mainProductId, int secondProductId)
{
    // Both lists and names are cleared first, so a product with no stored name is left with an
    // empty name and no header.
    ListView1->clear();
    ListView2->clear();
    mainName.clear();
    secondName.clear();
    for (auto [list, product, main, price, shown] :
         {std::tuple{ListView1, mainProductId, true, &mainPrice, &mainName},
          std::tuple{ListView2, secondProductId, false, &secondPrice, &secondName}}) {
        // The name the transaction keeps: its products are gone.
        std::optional<QZProductHeader> header;
        // A name kept by the transaction becomes both the block's header and the name the popups
        // pass to their editors.
        if (const std::optional<QString> name = QZTransactionsStore::ProductName(transactionId, main)) {
            header = QZProductHeader{*name};
            *shown = *name;
        }
        // The price changes only when the archived block returns one; otherwise the price read
        // earlier from GetProductPrice2 stays.
        if (const std::optional<double> archived = QZProductBlock::Add(list, product, header, QZDetailsSource::Archive))
            *price = *archived;
    }
}

void TTransactionDetailsForm::SaveTransactionDetails()
{
    QZGuard::RunVoid(scope + "SaveTransactionDetails", [this] {
        // Saves the whole text of Memo1 as the details for the Finalized stage; a Refused save
        // reads the dialog again instead of leaving stale text.
        ReadAgainWhenRefused(QZTransactionDetailsText::Save(transactionId, QZTransactionStage::Finalized,
                                                            Memo1->toPlainText(), scope + "SaveTransactionDetails"));
    });
}

void TTransactionDetailsForm::AddNewTax()
{
    QZGuard::RunVoid(scope + "AddNewTax", [this] {
        const std::optional<QZChange::Outcome> outcome =
            QZTaxAssigning::Add(ComboBox1, transactionId, QZTransactionStage::Finalized, scope + "AddNewTax");
        // The list and totals are refreshed only when the tax was written; no outcome or any
        // outcome other than Written leaves them as they are.
        if (ReadAgainWhenRefused(outcome) || outcome != QZChange::Outcome::Written)
            return;
        FillListView4();
        ComputeTotalValues();
    });
}

void TTransactionDetailsForm::DeleteTransTaxes()
{
    QZGuard::RunVoid(scope + "DeleteTransTaxes", [this] {
        const std::optional<QZChange::Outcome> outcome =
            QZTaxAssigning::Remove(ListView4, transactionId, QZTransactionStage::Finalized, scope + "DeleteTransTaxes");
        // Unlike AddNewTax, any outcome except none or Refused refreshes the taxes and totals.
        if (ReadAgainWhenRefused(outcome) || !outcome)
            return;
        FillListView4();
        ComputeTotalValues();
    });
}

void TTransactionDetailsForm::DeleteTransContracts()
{
    QZGuard::RunVoid(scope + "DeleteTransContracts", [this] {
        const std::optional<QZChange::Outcome> outcome = QZContractList(ListView3).Remove(
            transactionId, QZTransactionStage::Finalized, scope + "DeleteTransContracts");
        // Only the contracts list is refreshed, because the totals are computed from the taxes and
        // the prices, not from the contracts.
        if (!ReadAgainWhenRefused(outcome) && outcome)
            FillListView3();
    });
}

bool TTransactionDetailsForm::ReadAgainWhenRefused(std::optional<QZChange::Outcome> outcome)
{
    // No outcome compares unequal to Refused, so it returns false and the caller decides what to
    // do.
    if (outcome != QZChange::Outcome::Refused)
        return false;
    // A full read, which also tells the user and closes the dialog when the transaction is gone.
    InitTransactionDetails();
    return true;
}

void TTransactionDetailsForm::ShowAssignContToTransForm()
{
    // No guard here: both callers reach this through the slots built by handle, which already run
    // it under QZGuard::RunVoid.
    AssignContToTransForm->QZShowModal(1, transactionId);
}
