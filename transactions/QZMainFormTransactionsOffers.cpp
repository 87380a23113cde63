/*
 * Runs the Possible Offers tab. FindPossibleOffers matches the tree selection against mainId and
 * secondId. FindProdOffers cleans up Edit16 (price) and Edit17 (approximation) and parses both.
 * ListOffers then builds a QZOfferSearch from the ticked field boxes, the product's stored
 * reference values and an optional price window, and lists what QZOffersStore::Find returns in
 * ListView6. The sixteen boxes match field indexes by position only.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMathUnit.h"
#include "foundation/QZProductTypeUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/QZOffersStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace
{
const QString scope = "QZMainFormTransactions::";

// The boxes in the order of QZOffersStore::Fields.
QList<QCheckBox *> FieldBoxes()
{
    const TMainForm &form = *MainForm;
    // Position i in this list becomes field index i in sharedFields, so reordering it changes the
    // search.
    return {form.CheckBox3,  form.CheckBox4,  form.CheckBox5,  form.CheckBox6,  form.CheckBox7,  form.CheckBox8,
            form.CheckBox9,  form.CheckBox10, form.CheckBox11, form.CheckBox12, form.CheckBox13, form.CheckBox14,
            form.CheckBox15, form.CheckBox16, form.CheckBox17, form.CheckBox18};
}

void TickFields(bool ticked)
{
    for (QCheckBox *box : FieldBoxes())
        box->setChecked(ticked);
}

void ZeroWhenBlank(QLineEdit *edit)
{
    // A blank edit becomes "0", so Amount accepts it as a number.
    if (QZString::Trim(edit->text()).isEmpty())
        edit->setText("0");
}

// The edit's number, made positive in the edit; none, after the message, when it is no number.
std::optional<double> Amount(QLineEdit *edit, const QString &caption)
{
    const QString text = QZString::Trim(edit->text());
    if (!QZString::IsDecimal(text)) {
        Prompt::ShowMessage("Please insert only numbers for \"" + caption + "\".");
        return std::nullopt;
    }
    const double value = double(QZString::ToFloat(text));
    // A negative entry is flipped: "-250" is written back as 250, and 250 is returned.
    if (value >= 0)
        return value;
    edit->setText(QZString::FloatToText(-value));
    return -value;
}

// The approximation is a percentage of the price, whatever ComboBox4 shows; side is the index
// of ComboBox3: 0 above the price, 1 below it, 2 on both sides.
std::pair<double, double> PriceWindow(double price, double approximation, int side)
{
    // For a price of 200000 with a distance of 10000, side 0 gives 200000..210000, side 1 gives
    // 190000..200000, and side 2 gives 190000..210000.
    const double distance = double(QZMath::ComputePercentage(approximation, price));
    switch (side) {
    case 0: return {price, price + distance};
    case 1: return {price - distance, price};
    case 2: return {price - distance, price + distance};
    // Reached for an index of -1, when ComboBox3 has nothing selected, or any other index.
    default: throw Exception("No side of the price window is chosen.");
    }
}

// The free counterparts of the product into ListView6, found by the page's fields; raises when they
// cannot be read.
void ListOffers(QZMainFormTransactions &controller, int productId, double price, double approximation)
{
    TMainForm &form = *MainForm;
    form.ListView6->clear();
    const QZOfferReference reference = QZOffersStore::Reference(productId);
    // A main product looks for buyers and renters, a second product for sellers and landlords.
    const bool isMain = productId == controller.mainId;
    QZOfferSearch search{isMain ? 1 : 0, isMain ? 3 : 2, controller.GetSelectedProdCatId(), mainConfig->currentUserId,
                         {}, {}, {}};
    const QList<QCheckBox *> boxes = FieldBoxes();
    // Only ticked boxes add their index, so with none ticked no field has to match.
    for (int index = 0; index < boxes.size(); ++index)
        if (boxes.at(index)->isChecked())
            search.sharedFields << index;
    search.values = reference.values;
    // Mode 0 takes the stored reference price and writes it into Edit16 over the typed one; mode 1
    // keeps the typed price; any other mode leaves priceWindow empty.
    const int priceMode = form.RadioGroup2->ItemIndex();
    if (priceMode == 0 || priceMode == 1) {
        double referencePrice = price;
        if (priceMode == 0) {
            referencePrice = reference.price;
            form.Edit16->setText(QZString::FloatToText(referencePrice));
        }
        search.priceWindow = PriceWindow(referencePrice, approximation, form.ComboBox3->currentIndex());
    }

    for (const QZOffer &offer : QZOffersStore::Find(search)) {
        QZItemInfo info;
        info.valid = 1;
        info.id = offer.id;
        info.categoryId = offer.categoryId;
        info.agentId = offer.agentId;
        info.type = offer.type;
        info.tableName = mainConfig->tableProducts;
        // isPublic above zero shows "Yes", and zero or below shows "No".
        form.ListView6->AddNumberedRow({offer.name, offer.isPublic > 0 ? "Yes" : "No", QZProductType::Word(offer.type),
                                        offer.categoryName, offer.agentName},
                                       info);
    }
}
}

void QZMainFormTransactions::EmptyTabPossibleOffers()
{
    QZGuard::RunVoid(scope + "EmptyTabPossibleOffers", [this] {
        MainForm->Edit16->clear();
        MainForm->Edit17->clear();
        // Index 2 makes both sides of the price the default window.
        MainForm->ComboBox3->setCurrentIndex(2);
        MainForm->ComboBox4->setCurrentIndex(0);
        UncheckAllFields();
        MainForm->ListView6->clear();
    });
}

void QZMainFormTransactions::CheckAllFields()
{
    QZGuard::RunVoid(scope + "CheckAllFields", [] { TickFields(true); });
}

void QZMainFormTransactions::UncheckAllFields()
{
    QZGuard::RunVoid(scope + "UncheckAllFields", [] { TickFields(false); });
}

void QZMainFormTransactions::FindPossibleOffers()
{
    QZGuard::RunVoid(scope + "FindPossibleOffers", [this] {
        // A pair with neither product set is refused before the tree is read.
        if (mainId == 0 && secondId == 0) {
            Prompt::ShowMessage("Please choose a product.");
            return;
        }
        QTreeWidgetItem *node = MainForm->TreeView2->Selected();
        if (!node)
            return;
        const int id = QZTreeView::Info(node).id;
        // A selected node that is neither product finds nothing and shows no message.
        if (mainId == id)
            FindProdOffers(mainId);
        if (secondId == id)
            FindProdOffers(secondId);
    });
}

void QZMainFormTransactions::FindProdOffers(int productId)
{
    QZGuard::RunVoid(scope + "FindProdOffers", [this, productId] {
        TMainForm &form = *MainForm;
        // Blank fields are zero-filled before parsing, so only text that is not a number is
        // refused.
        ZeroWhenBlank(form.Edit16);
        ZeroWhenBlank(form.Edit17);
        const std::optional<double> price = Amount(form.Edit16, "Price");
        if (!price)
            return;
        const std::optional<double> approximation = Amount(form.Edit17, "Approximation");
        if (!approximation)
            return;
        // The search runs inside QZListRead::Fill, so a failed read is reported under "The
        // possible offers".
        QZListRead::Fill(scope + "FindProdOffers", "The possible offers", form.ListView6,
                         [&] { ListOffers(*this, productId, *price, *approximation); });
    });
}
