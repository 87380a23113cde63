/*
 * Shows, read-only, the product details or the owner details of the first selected row in the main
 * form's ListView10. ShowModalFor finds that row and passes its id to ProductDetails or
 * OwnerDetails. Both go through Fill, which sets the caption; QZListRead::Fill then clears
 * ListView1 and adds each label/value pair as a numbered row. The dialog runs modally only when
 * that read succeeds, and done clears the list on every close.
 */
#include "records/ListDetailsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "platform/forms/WindowFit.h"
#include "records/QZDetailsStore.h"

#include <QCoreApplication>
#include <QVBoxLayout>

TListDetailsForm *ListDetailsForm = nullptr;

namespace
{
void AddFields(QZListView *list, const std::optional<QZDetailsStore::Fields> &fields)
{
    // No fields means no row of that kind, which leaves the list empty under the caption Fill has
    // already set.
    if (!fields)
        return;
    for (const auto &[label, value] : *fields)
        list->AddNumberedRow({label, value});
}
}

TListDetailsForm::TListDetailsForm(QWidget *parent) : QDialog(parent)
{
    QZDialogKit::SetUpDialog(*this, "ListDetailsForm", "Details");

    ListView1 = new QZListView("ListView1", {{"Id", 50}, {"Field", 150}, {"Value", 150}}, false, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1);
    WindowFit::StartSize(*this, QSize(383, 350));
}

void TListDetailsForm::QZShowModalProductDetails()
{
    ShowModalFor("TListDetailsForm::QZShowModalProductDetails", &TListDetailsForm::ProductDetails);
}

void TListDetailsForm::QZShowModalOwnerDetails()
{
    ShowModalFor("TListDetailsForm::QZShowModalOwnerDetails", &TListDetailsForm::OwnerDetails);
}

void TListDetailsForm::ShowModalFor(const QString &scope, bool (TListDetailsForm::*fill)(int))
{
    QZGuard::RunVoid(scope, [this, fill] {
        // The first selected row, in the list's order.
        QZListView *results = MainForm->ListView10;
        for (int index = 0; index < results->topLevelItemCount(); ++index) {
            QTreeWidgetItem *row = results->topLevelItem(index);
            if (!row->isSelected())
                continue;
            // The id comes from the row's QZItemInfo payload; a failed read returns here without
            // showing the window.
            if (!(this->*fill)(QZListView::Info(row).id))
                return;
            QCoreApplication::processEvents();
            exec();
            // Only the first selected row is used; any further selected rows are ignored.
            return;
        }
    });
}

// The caption is that of the kind asked for, also when the product has no such row: an empty
// list must not stand under the caption of an earlier showing.
bool TListDetailsForm::Fill(const QString &scope, const QString &caption, const QString &what,
                            const std::function<void()> &read)
{
    setWindowTitle(caption);
    return QZListRead::Fill(scope, what, ListView1, [this, &read] {
        // Cleared inside the read, so each showing starts from an empty list, even when the
        // previous close did not clear it.
        ListView1->clear();
        read();
    });
}

bool TListDetailsForm::ProductDetails(int productId)
{
    return Fill("TListDetailsForm::ProductDetails", "Product Details", "The product details",
                [this, productId] { AddFields(ListView1, QZDetailsStore::ProductDetails(productId)); });
}

bool TListDetailsForm::OwnerDetails(int productId)
{
    return Fill("TListDetailsForm::OwnerDetails", "Owner Details", "The owner details",
                [this, productId] { AddFields(ListView1, QZDetailsStore::OwnerDetails(productId)); });
}

void TListDetailsForm::done(int result)
{
    QZGuard::RunVoid("TListDetailsForm::FormClose", [this] { ListView1->clear(); });
    QDialog::done(result);
}
