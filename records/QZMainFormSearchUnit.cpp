/*
 * Controls the Search tab: ComboBox5 chooses an entity, ComboBox6 one of its columns and Edit18
 * the text, and ListView10 shows the rows that QZSearchStore finds. Entities gives each entity its
 * caption, table and result columns in the order of the QZSearchEntity values, because
 * ChosenEntity turns the combo index into an entity and RunSearch indexes the list back with it.
 * Search enables the popup's items for the entity and hands over to one of three searches. Each
 * search passes RunSearch the store's reader and a lambda that turns a found record into row
 * texts. The print actions take the id, and for products the type, from the selected row's
 * payload.
 */
#include "records/QZMainFormSearchUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZProductTypeUnit.h"
#include "foundation/QZStringUnit.h"
#include "records/QZColumnListUnit.h"
#include "records/QZReportsDomusterraUnit.h"
#include "records/QZSearchStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <optional>

// Built when the program loads and never deleted; RunSearch reaches the controller through it.
QZMainFormSearch *mainFormSearch = new QZMainFormSearch;

using namespace Qt::StringLiterals;

namespace
{
// One searchable entity: its caption in ComboBox5, its table as the payload of that entry, and its
// result columns in ListView10.
struct Entity
{
    const char *caption;
    const char *table;
    QList<QZColumn> columns;
};

// Leads every entity's result columns at width 50; the other columns are 80 wide.
const QZColumn idColumn{"Id", 50};

QList<QZColumn> ResultColumns(const QStringList &captions)
{
    QList<QZColumn> columns{idColumn};
    for (const QString &caption : captions)
        columns.append({caption, 80});
    return columns;
}

// Built on first use and kept. With Id added, agents get 20 columns, categories 4 and products 5,
// which is one more than the number of texts each search lists per row.
const QList<Entity> &Entities()
{
    static const QList<Entity> entities{
        {"Agents", "users",
         ResultColumns({"User Name", "First Name", "Middle Name", "Last Name", "Active", "Rank", "Address",
                        "Home Phone", "Office Phone", "Mobile Phone", "E-Mail", "CNP (Personal Numerical Code)",
                        "Seria", "Seria Number", "Social Security Number", "Sex", "Born Date", "Creation Date",
                        "Details"})},
        {"Categories", "categories", ResultColumns({"Name", "Active", "Details"})},
        {"Products", "products", ResultColumns({"Product Name", "Type", "Public", "Active"})},
    };
    return entities;
}

// The entity chosen in ComboBox5; none while the list is empty.
std::optional<QZSearchEntity> ChosenEntity()
{
    // The index is -1 while the combo is empty, and an index past the list is refused as well.
    const int index = MainForm->ComboBox5->currentIndex();
    if (index < 0 || index >= Entities().size())
        return std::nullopt;
    return QZSearchEntity(index);
}

// The column chosen in ComboBox6, when its payload names one of the entity's columns.
const QZSearchColumn *ChosenColumn(QZSearchEntity entity)
{
    return QZColumnList::Chosen(MainForm->ComboBox6, QZSearchStore::Columns(entity));
}

QString SearchText()
{
    return QZString::Trim(MainForm->Edit18->text());
}

// "yyyy/mm/dd" with the separator of the locale's short date format standing for each "/".
QString SearchDate(const QDate &date)
{
    // The separator stays '/' when the short format holds only letters.
    QChar separator('/');
    // Takes the first non-letter of the format as the separator: "d.M.yy" gives '.', and a month
    // of 3 is then written "03" after the four-digit year and a dot.
    for (const QChar character : QLocale().dateFormat(QLocale::ShortFormat))
        if (!character.isLetter()) {
            separator = character;
            break;
        }
    const auto digits = [](int value, int width) { return QString::number(value).rightJustified(width, '0'); };
    return digits(date.year(), 4) + separator + digits(date.month(), 2) + separator + digits(date.day(), 2);
}

// The words are literals: every row shares them, and none is made anew for each row.
QString Word(int value, const QString &nonZero, const QString &zero)
{
    // Zero selects the second word, so rank 0 reads "Administrator" and sex 0 reads "Female".
    return value != 0 ? nonZero : zero;
}

// The search of the chosen entity: the result columns set, then every found row listed.
template <typename Found, typename Read, typename Texts>
void RunSearch(QZSearchEntity entity, Read read, Texts texts)
{
    const QZSearchColumn *column = ChosenColumn(entity);
    // The list is reset before any check, so old rows go even when the search does not run.
    mainFormSearch->SetListView10Colums();
    // The search needs a chosen column and a text that QZFieldCheck::Latin1 accepts; otherwise the
    // list stays empty.
    if (!column || !QZFieldCheck::Latin1("Search", SearchText()))
        return;
    // Names the search in QZListRead's messages, for example "The categories".
    const QString what = "The " + QString(Entities().at(int(entity)).caption).toLower();
    QZListRead::Fill("QZMainFormSearch::Search", what, MainForm->ListView10, [&] {
        // Rows are added through one batch on ListView10; the reader calls back once per record,
        // and each row gets the texts and the record's info as its payload.
        QZListView::Batch rows(*MainForm->ListView10);
        read(*column, SearchText(), [&](const Found &found) { rows.AddNumberedRow(texts(found), found.info); });
    });
}

// The payload of the selected row of ListView10; none without a selection.
std::optional<QZItemInfo> SelectedRow()
{
    const QList<QTreeWidgetItem *> selected = MainForm->ListView10->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Only the first selected item counts.
    return QZListView::Info(selected.first());
}
}

void QZMainFormSearch::InitSearch()
{
    // FillComboBox5 chooses the first entity before FillComboBox6 reads it, and
    // SetListView10Colums runs after both so that the headers match that entity.
    QZGuard::RunVoid("QZMainFormSearch::InitSearch", [this] {
        MainForm->Edit18->clear();
        FillComboBox5();
        FillComboBox6();
        SetListView10Colums();
    });
}

void QZMainFormSearch::FillComboBox5()
{
    QZGuard::RunVoid("QZMainFormSearch::FillComboBox5", [] {
        QComboBox *combo = MainForm->ComboBox5;
        // The combo is cleared first, so refilling never duplicates entries.
        combo->clear();
        for (const Entity &entity : Entities())
            combo->addItem(entity.caption, QString(entity.table));
        combo->setCurrentIndex(0);
    });
}

void QZMainFormSearch::FillComboBox6()
{
    QZGuard::RunVoid("QZMainFormSearch::FillComboBox6", [] {
        QComboBox *combo = MainForm->ComboBox6;
        combo->clear();
        // With no entity chosen, the column list stays empty.
        if (const auto entity = ChosenEntity())
            QZColumnList::Fill(combo, QZSearchStore::Columns(*entity));
    });
}

void QZMainFormSearch::SetListView10Colums()
{
    QZGuard::RunVoid("QZMainFormSearch::SetListView10Colums", [] {
        const auto entity = ChosenEntity();
        // Without an entity, only the Id column is shown.
        MainForm->ListView10->SetColumns(entity ? Entities().at(int(*entity)).columns : QList<QZColumn>{idColumn});
    });
}

void QZMainFormSearch::Search()
{
    QZGuard::RunVoid("QZMainFormSearch::Search", [this] {
        const auto entity = ChosenEntity();
        // While no entity is chosen nothing runs, and the popup items keep their state.
        if (!entity)
            return;
        TMainForm *form = MainForm;
        const bool agents = *entity == QZSearchEntity::Agents;
        const bool categories = *entity == QZSearchEntity::Categories;
        const bool products = *entity == QZSearchEntity::Products;
        // Each popup item is enabled only for the entity its action serves; products get the two
        // details items and product printing.
        form->PMLV10ProductDetails->setEnabled(products);
        form->PMLV10OwnerDetails->setEnabled(products);
        form->PMLV10PrintAgentDetails->setEnabled(agents);
        form->PMLV10PrintCategoryDetails->setEnabled(categories);
        form->PMLV10PrintProductDetails->setEnabled(products);
        switch (*entity) {
        case QZSearchEntity::Agents: SearchAgents(); break;
        case QZSearchEntity::Categories: SearchCategories(); break;
        case QZSearchEntity::Products: SearchProducts(); break;
        }
    });
}

void QZMainFormSearch::SearchAgents()
{
    QZGuard::RunVoid("QZMainFormSearch::SearchAgents", [] {
        RunSearch<QZFoundAgent>(QZSearchEntity::Agents, QZSearchStore::Agents, [](const QZFoundAgent &agent) {
            // One text per result column after Id, in the order of the Agents captions; both dates
            // go through SearchDate.
            return QStringList{agent.username,
                               agent.firstname,
                               agent.middlename,
                               agent.lastname,
                               Word(agent.info.active, u"Active"_s, u"Inactive"_s),
                               Word(agent.info.rank, u"User"_s, u"Administrator"_s),
                               agent.address,
                               agent.homephone,
                               agent.officephone,
                               agent.mobilephone,
                               agent.email,
                               agent.cnp,
                               agent.seria,
                               agent.seriaNumber,
                               agent.socialSecurityNumber,
                               Word(agent.sex, u"Male"_s, u"Female"_s),
                               SearchDate(agent.borndate),
                               SearchDate(agent.creationdate),
                               agent.details};
        });
    });
}

void QZMainFormSearch::SearchCategories()
{
    QZGuard::RunVoid("QZMainFormSearch::SearchCategories", [] {
        RunSearch<QZFoundCategory>(QZSearchEntity::Categories, QZSearchStore::Categories,
                                   [](const QZFoundCategory &category) {
                                       return QStringList{category.name,
                                                          Word(category.info.active, u"Active"_s, u"Inactive"_s),
                                                          category.details};
                                   });
    });
}

void QZMainFormSearch::SearchProducts()
{
    QZGuard::RunVoid("QZMainFormSearch::SearchProducts", [] {
        RunSearch<QZFoundProduct>(QZSearchEntity::Products, QZSearchStore::Products, [](const QZFoundProduct &product) {
            return QStringList{product.productName, QZProductType::Word(product.info.type),
                               Word(product.info.isPublic, u"Public"_s, u"Not Public"_s),
                               Word(product.info.active, u"Active"_s, u"Inactive"_s)};
        });
    });
}

void QZMainFormSearch::PrintAgentDetails()
{
    QZGuard::RunVoid("QZMainFormSearch::PrintAgentDetails", [] {
        // Nothing is printed without a selected row.
        if (const auto row = SelectedRow())
            QZReportsDomusterra::AgReport(row->id);
    });
}

void QZMainFormSearch::PrintCategoryDetails()
{
    QZGuard::RunVoid("QZMainFormSearch::PrintCategoryDetails", [] {
        if (const auto row = SelectedRow())
            QZReportsDomusterra::CatReport(row->id);
    });
}

void QZMainFormSearch::PrintProductDetails()
{
    QZGuard::RunVoid("QZMainFormSearch::PrintProductDetails", [] {
        const auto row = SelectedRow();
        if (!row)
            return;
        // The main types sell or offer; the others buy or ask.
        switch (row->type) {
        case 0:
        case 2: QZReportsDomusterra::ProdReport(row->id, true, 0); break;
        case 1:
        case 3: QZReportsDomusterra::ProdReport(row->id, false, 0); break;
        // Any other type prints nothing.
        default: break;
        }
    });
}
