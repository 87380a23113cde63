/*
 * Runs the import picker: the user picks a source (product details, owner details or contacts), a
 * search column and a text, and the rows found fill the list view. Selecting a row copies its
 * cells into detailsArray, 21 slots in the person order of personCaptions, and leaves empty the
 * slots that source lacks. Import hands the array to the callback given to QZShowModal and closes
 * the dialog. The index in ComboBox1, the position in Sources and the value of QZImportSource are
 * cast into one another, so all three must keep the same order.
 */
#include "records/ImportDetailsFormUnit.h"

#include "foundation/QZDialogKitUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZProductTypeUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "records/QZColumnListUnit.h"
#include "records/QZImportStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TImportForm *ImportForm = nullptr;

namespace
{
const QString scope = "TImportForm::";
// The length of detailsArray: one slot for each of the 21 entries of personCaptions.
const int slotCount = 21;

struct Source
{
    const char *caption;
    const char *table;
    QStringList captions;   // the result columns after "Id"
    // The result column of the first slot that the source provides; the others follow in slot order.
    int firstSlotColumn;
    const char *unread;    // what a failed search could not read
};

const QStringList personCaptions{"First Name", "Middle Name", "Last Name", "Country", "State", "City",
                                 "District", "Street Name", "Street Number", "Block Number", "Apartment Number",
                                 "Address Details", "Home Phone", "Office Phone", "Mobile Phone", "E-Mail", "CNP",
                                 "Seria", "Seria Number", "Social Security Number", "Details"};
const QStringList productCaptions{"Product Name", "Type", "Public", "Active"};

const QList<Source> &Sources()
{
    // This order is the order of ComboBox1 and of QZImportSource, which Search's switch and the
    // casts in RunSearch and ListView1SelectItem rely on.
    static const QList<Source> sources{
        {"Product Details", "product_details",
         productCaptions + QStringList{"Country", "State", "City", "District", "Street Name", "Street Number",
                                       "Block Number", "Apartment Number", "Address Details", "Details"},
         5, "The product details"},
        {"Owner Details", "owner_details", productCaptions + personCaptions, 5, "The owner details"},
        {"Contacts", "contacts", personCaptions + QStringList{"Active"}, 1, "The contacts"},
    };
    return sources;
}

QString ActiveWord(int active)
{
    return active != 0 ? "Active" : "Inactive";
}

// The slots whose columns the source lists: product details have no person's names, phones,
// e-mail or papers.
bool Provides(QZImportSource source, int slot)
{
    // Product details provide slots 3 to 11 (Country to Address Details) and 20 (Details), ten
    // slots for their ten address captions; every other source provides all 21.
    return source != QZImportSource::ProductDetails || (slot >= 3 && slot <= 11) || slot == 20;
}
}

TImportForm::TImportForm(QWidget *parent) : QDialog(parent), detailsArray(slotCount)
{
    using namespace QZDialogKit;
    SetUpDialog(*this, "ImportForm", "Import");
    Edit1 = NewEdit("Edit1");
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName("ComboBox2");
    BitBtn3 = NewButton("BitBtn3", "Search");
    ListView1 = new QZListView("ListView1", {}, false);
    BitBtn1 = NewButton("BitBtn1", "Close");
    BitBtn2 = NewButton("BitBtn2", "Import");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("Search:"));
    top->addWidget(Edit1, 1);
    top->addWidget(new QLabel("In:"));
    top->addWidget(ComboBox1);
    top->addWidget(ComboBox2);
    top->addWidget(BitBtn3);
    QHBoxLayout *bottom = QZDialogKit::ButtonRow(BitBtn1, {BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);
    layout->addLayout(bottom);
    WindowFit::StartSize(*this, QSize(652, 366));

    // A choice of the user, not the refills of InitForm.
    connect(ComboBox1, &QComboBox::activated, this, &TImportForm::ComboBox1Change);
    connect(ListView1, &QZListView::SelectItem, this, &TImportForm::ListView1SelectItem);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { QZGuard::RunVoid(scope + "BitBtn1Click", [this] { reject(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TImportForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TImportForm::Search);
}

void TImportForm::QZShowModal(Callback next)
{
    QZGuard::RunVoid(scope + "QZShowModal", [this, next] {
        // Stored before exec so that Import, pressed while exec runs, calls this caller's
        // callback; each call replaces the one before it.
        callback = next;
        exec();
    });
}

void TImportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for resets the form; a spontaneous one keeps the search and the
    // selection.
    if (!event->spontaneous())
        InitForm();
}

void TImportForm::done(int result)
{
    EmptyForm();
    QDialog::done(result);
}

void TImportForm::InitForm()
{
    QZGuard::RunVoid(scope + "InitForm", [this] {
        Edit1->clear();
        // ComboBox1 comes first: it selects index 0, and both the column list and the list view's
        // columns read its current index.
        FillComboBox1();
        FillComboBox2();
        SetListView1Colums();
        EmptyDetailsArray();
    });
}

void TImportForm::EmptyForm()
{
    QZGuard::RunVoid(scope + "EmptyForm", [this] {
        Edit1->clear();
        ComboBox1->clear();
        ComboBox2->clear();
        ListView1->clear();
        EmptyDetailsArray();
    });
}

void TImportForm::FillComboBox1()
{
    QZGuard::RunVoid(scope + "FillComboBox1", [this] {
        ComboBox1->clear();
        for (const Source &source : Sources())
            ComboBox1->addItem(source.caption, QString(source.table));
        ComboBox1->setCurrentIndex(0);
    });
}

void TImportForm::FillComboBox2()
{
    QZGuard::RunVoid(scope + "FillComboBox2", [this] {
        ComboBox2->clear();
        // An empty ComboBox1 has index -1, and the column list then stays empty.
        if (const int source = ComboBox1->currentIndex(); source >= 0)
            QZColumnList::Fill(ComboBox2, QZImportStore::Columns(QZImportSource(source)));
    });
}

void TImportForm::SetListView1Colums()
{
    QZGuard::RunVoid(scope + "SetListView1Colums", [this] {
        QList<QZColumn> columns;
        const int source = ComboBox1->currentIndex();
        // With no source, the list view gets no columns at all.
        if (source >= 0) {
            columns << QZColumn{"Id", 30};
            for (const QString &caption : Sources().at(source).captions)
                columns << QZColumn{caption, 80};
        }
        ListView1->SetColumns(columns);
    });
}

void TImportForm::EmptyDetailsArray()
{
    // A fresh array of 21 empty strings, so a row picked earlier, or from another source, is not
    // imported.
    detailsArray = DetailsArray(slotCount);
}

void TImportForm::ComboBox1Change()
{
    FillComboBox2();
    SetListView1Colums();
    // The old slots were read with another source's column layout, so they are cleared.
    EmptyDetailsArray();
}

void TImportForm::Search()
{
    QZGuard::RunVoid(scope + "Search", [this] {
        switch (ComboBox1->currentIndex()) {
        case 0: SearchProductDetails(); break;
        case 1: SearchProductOwnerDetails(); break;
        case 2: SearchContacts(); break;
        default: break;
        }
    });
}

void TImportForm::SearchProductDetails()
{
    RunSearch(QZImportSource::ProductDetails, "SearchProductDetails");
}

void TImportForm::SearchProductOwnerDetails()
{
    RunSearch(QZImportSource::OwnerDetails, "SearchProductOwnerDetails");
}

void TImportForm::SearchContacts()
{
    RunSearch(QZImportSource::Contacts, "SearchContacts");
}

void TImportForm::RunSearch(QZImportSource source, const char *name)
{
    QZGuard::RunVoid(scope + name, [this, source, name] {
        ListView1->clear();
        // With no column chosen the search stops, leaving the list empty.
        const QZSearchColumn *column = QZColumnList::Chosen(ComboBox2, QZImportStore::Columns(source));
        if (!column)
            return;
        const QString text = QZString::Trim(Edit1->text());
        // A text the Latin-1 check refuses searches nothing; the list stays empty.
        if (!QZFieldCheck::Latin1("Search", text))
            return;
        // unread names what could not be read, such as "The contacts", when the search fails.
        QZListRead::Fill(scope + name, Sources().at(int(source)).unread, ListView1, [&] {
            QZImportStore::Search(source, mainConfig->currentUserId, *column, text, [&](const QZImportRow &row) {
                QStringList texts;
                // texts hold the columns after Id in caption order: the four product columns
                // first, for product and owner rows only.
                if (source != QZImportSource::Contacts)
                    texts << row.productName << QZProductType::Word(row.type)
                          << (row.isPublic != 0 ? "Public" : "Not Public") << ActiveWord(row.active);
                // Only provided slots are added: product details add 4 + 10 = 14 texts, owner
                // details 4 + 21 = 25, contacts 21 + 1 = 22 with Active, each matching its caption
                // count.
                for (int slot = 0; slot < slotCount; ++slot)
                    if (Provides(source, slot))
                        texts << row.details.value(slot);
                if (source == QZImportSource::Contacts)
                    texts << ActiveWord(row.active);
                ListView1->AddNumberedRow(texts);
            });
        });
    });
}

void TImportForm::ListView1SelectItem(QTreeWidgetItem *row, bool selected)
{
    QZGuard::RunVoid(scope + "ListView1SelectItem", [this, row, selected] {
        const int source = ComboBox1->currentIndex();
        // A deselection, a missing row or no source leaves the array as it was.
        if (!selected || !row || source < 0)
            return;
        // column advances only past provided slots: for product details, slot 3 (Country) reads
        // column 5 and slot 20 (Details) reads column 14, while slots 0 to 2 and 12 to 19 get
        // empty strings.
        int column = Sources().at(source).firstSlotColumn;
        for (int slot = 0; slot < slotCount; ++slot) {
            detailsArray[slot] = Provides(QZImportSource(source), slot) ? row->text(column++) : QString();
        }
    });
}

void TImportForm::BitBtn2Click()
{
    QZGuard::RunVoid(scope + "BitBtn2Click", [this] {
        // Without a selected row, a message is shown and nothing is handed on.
        if (ListView1->SelectedRows().isEmpty()) {
            Prompt::ShowMessage("Please select one row from list.");
            return;
        }
        // The callback runs before accept, because accept ends in done, which empties
        // detailsArray; with no callback nothing is filled, but the dialog still closes.
        if (callback)
            callback(detailsArray);
        accept();
    });
}
