/*
 * Drives the main window's first tab: it builds the tree of the logged-in user, his sub agents,
 * and the categories with his products, and keeps the Agents, Categories and Products pages in
 * step with the node the user picks. Tree events go through ShowNode. It turns to the node's page
 * and refills it only when asked, or when the page's stored id (AgentId, CategoryId or ProductId)
 * differs from the node's. The category and product fills report a vanished row through Noted into
 * rowGone, and ShowNode then rebuilds the tree. Actions on selected nodes check the user's rights
 * node by node before any write, and each one runs inside QZGuard under a scope-prefixed name.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"

#include "catalogue/QZAgentUpdate.h"
#include "catalogue/QZCatalogueLoader.h"
#include "catalogue/QZCategoryChanges.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZPictureBatchUnit.h"
#include "catalogue/QZProductImagesUnit.h"
#include "catalogue/QZProductsStore.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "foundation/QZUnreadUnit.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

// Created during static initialization, before main runs; other units reach the controller through
// this pointer.
QZMainFormDomusterra *mainFormDomusterra = new QZMainFormDomusterra;

namespace
{
// Joined with each method's name to label its guarded action, e.g.
// "QZMainFormDomusterra::InitMainTree".
const QString scope = "QZMainFormDomusterra::";

// The tab indices of PageControl2 that ShowNode turns to for each kind of node.
enum Page { AgentsPage = 0, CategoriesPage = 1, ProductsPage = 2 };

// Shared by both category rows below; only the subject they name differs.
const QString categoryGone = "The category no longer exists: it may have been deleted by another user.";
const QZPageFill::Row shownCategory{"The category", categoryGone};
// Read for a click on one of its products.
const QZPageFill::Row shownProductsCategory{"The product's category", categoryGone};
// The same text that CheckAssignedToAg shows when a product's row is gone.
const QZPageFill::Row shownProduct{"The product", QZChecks::productGoneMessage};

// The main tree: the logged-in user's active agents, the active categories and his open products.
QZCatalogueLoader MainTreeLoader()
{
    // Built afresh for each fill, so every read uses the currentUserId of that moment.
    return QZCatalogueLoader({mainConfig->currentUserId, true, true});
}

QZNodeFiller MainTreeFiller()
{
    // The filler takes its icons from MainTreeImageList, which is dereferenced here and must
    // therefore exist by the time any fill runs.
    return QZNodeFiller(*MainForm->MainTreeImageList);
}

// A User reads the Categories page; only an Administrator edits it.
void SetCategoryTabEditable(bool editable)
{
    // The fields are made read-only rather than disabled, so a User can still read and select
    // their text.
    MainForm->Edit14->setReadOnly(!editable);
    MainForm->Memo2->setReadOnly(!editable);
    // The three buttons follow the same flag as the fields.
    for (QPushButton *button : {MainForm->BitBtn11, MainForm->BitBtn12, MainForm->BitBtn13})
        button->setEnabled(editable);
}

// One fixed change per kind of node: no table name is taken from a payload. name: the node's.
void Deactivate(const QZNodeInfo &info, const QString &name)
{
    // A node of any other table is left unchanged. A product is changed through the agent-side
    // call, which takes no name.
    if (info.IsTable("users"))
        QZAgentUpdate::SetActive(info.id, name, false);
    else if (info.IsTable("categories"))
        QZCategoryChanges::SetActive(info.id, name, false);
    else if (info.IsTable("products"))
        QZProductsStore::SetActiveAsAgent(info.id, false);
}
}

void QZMainFormDomusterra::InitDomusterra()
{
    QZGuard::RunVoid(scope + "InitDomusterra", [this] {
        // Both tab controls start on their first page on every login.
        MainForm->PageControl1->setCurrentIndex(0);
        MainForm->PageControl2->setCurrentIndex(AgentsPage);
        // Only rank 0 gets the editable Categories page and an enabled CheckBox1. Every other rank
        // gets the read-only page.
        if (mainConfig->currentUserRank != 0) {
            DisableCategoryTab();
            MainForm->CheckBox1->setEnabled(false);
        } else {
            // An Administrator who logs in after a User finds the page as his rank allows.
            SetCategoryTabEditable(true);
        }
        InitMainTree();
        // The contacts live in the records subsystem and are reached through QZRecordsLink.
        QZRecordsLink::Current().InitContacts();
    });
}

void QZMainFormDomusterra::InitMainTree()
{
    QZGuard::RunVoid(scope + "InitMainTree", [this] {
        // The tab starts afresh: no page shows a row, and the tree's reading tells them whether
        // they are usable.
        EmptyPages();
        ReadMainTree();
    });
}

QZPageFill::Page QZMainFormDomusterra::Pages()
{
    // The Agents, Categories and Products tab pages, in that order; QZTreeReading greys or frees
    // them together.
    return {MainForm->TabSheet6, MainForm->TabSheet7, MainForm->TabSheet8};
}

void QZMainFormDomusterra::EmptyPages()
{
    EmptyAgentForm();
    EmptyCategoriesForm();
    EmptyProductsForm();
}

void QZMainFormDomusterra::EnsureMainTree()
{
    // The tree is skipped while currentUserId is 0, since the tree would be rooted on that id.
    // Otherwise it is read only when the last reading asked to be repeated.
    if (treeReading.Wanted() && mainConfig->currentUserId != 0)
        QZGuard::RunVoid(scope + "EnsureMainTree", [this] { ReadMainTree(); });
}

void QZMainFormDomusterra::ReadMainTree()
{
    // The tree is cleared first, so a failed read leaves it empty rather than holding the previous
    // user's nodes.
    MainForm->TreeView1->clear();
    // The reading keeps the label "InitMainTree" even when EnsureMainTree triggers it.
    treeReading.Read(scope + "InitMainTree", MainForm->TreeView1, [this] {
        const QZNodeFiller filler = MainTreeFiller();
        // A failed read takes the nodes made so far with it.
        std::unique_ptr<QTreeWidgetItem> root(filler.AgentNode({mainConfig->currentUserId, mainConfig->currentParentId,
                                                                mainConfig->currentUserPath, mainConfig->currentUserRank,
                                                                mainConfig->currentUserName}));
        // The "Sub Agents" group copies the root's table and id but not isItem. ShowNode and Shows
        // therefore treat a click on it as one on the logged-in user (info.isItem == 1 ? info.id :
        // currentUserId).
        QZNodeInfo subAgentsInfo = QZTreeView::Info(root.get());
        subAgentsInfo.isItem = 0;
        QTreeWidgetItem *subAgents = filler.GroupNode("Sub Agents", subAgentsInfo);
        // This group node has only a table name. A click on it shows the Categories page with no
        // category, and Shows compares CategoryId with 0.
        QZNodeInfo categoriesInfo;
        categoriesInfo.tableName = "categories";
        QTreeWidgetItem *categories = filler.GroupNode("Categories and Products", categoriesInfo);
        root->addChildren({subAgents, categories});
        // Filled before the root joins the tree: the tree takes the whole of it at once.
        FillSubAgentsNode(subAgents, mainConfig->currentUserId);
        // A categoryId of 0 starts the fill from the top-level categories.
        FillCategoriesProductsNode(categories, 0);
        // Ownership passes to the tree only after both fills succeeded. If a fill throws,
        // unique_ptr deletes the root with every child made so far.
        QTreeWidgetItem *top = root.release();
        MainForm->TreeView1->addTopLevelItem(top);
        // QTreeWidgetItem::setExpanded acts only on an item that is in a tree widget, so the nodes
        // are expanded after addTopLevelItem.
        categories->setExpanded(true);
        top->setExpanded(true);
    });
}

void QZMainFormDomusterra::FillSubAgentsNode(QTreeWidgetItem *node, int parentId)
{
    // For example, FillSubAgentsNode(node) with the default 0 fills from currentUserId, while
    // FillSubAgentsNode(node, 12) fills from agent 12.
    const int from = parentId != 0 ? parentId : mainConfig->currentUserId;
    MainTreeFiller().FillAgents(node, from, MainTreeLoader().Agents());
}

void QZMainFormDomusterra::FillCategoriesProductsNode(QTreeWidgetItem *node, int categoryId)
{
    // One loader serves both reads, so categories and products come from the same settings.
    const QZCatalogueLoader loader = MainTreeLoader();
    MainTreeFiller().FillCategories(node, categoryId, loader.Categories(), loader.Products());
}

void QZMainFormDomusterra::TreeView1Change(QTreeWidgetItem *node)
{
    QZGuard::RunVoid(scope + "TreeView1Change", [this, node] {
        // A null node means the current node left the tree; the pages are then emptied rather than
        // left showing its row.
        if (node)
            ShowNode(node, true);
        else
            EmptyPages();
    });
}

void QZMainFormDomusterra::TreeView1Click(QTreeWidgetItem *node)
{
    // The click passes refill false: a page that already shows the node keeps its content and only
    // comes to the front.
    QZGuard::RunVoid(scope + "TreeView1Click", [this, node] { ShowNode(node, false); });
}

void QZMainFormDomusterra::ShowNode(QTreeWidgetItem *node, bool refill)
{
    const QZNodeInfo info = QZTreeView::Info(node);
    const bool fill = refill || !Shows(node);
    // rowGone is reset before any fill, so only a fill made by this call can trigger the tree
    // rebuild below.
    rowGone = false;
    // "Categories and Products" shows none: a category added now goes to the top level, and a
    // product below it is in no category.
    const auto showCategory = [this](const QZNodeInfo &category, const QZPageFill::Row &row) {
        // Only a real category node (isItem 1) has a row to show. For the group node, the page is
        // emptied, and QZPageFill::Read marks TabSheet7 as read so an earlier failure does not
        // leave it greyed.
        if (category.isItem == 1) {
            FillCategoriesForm(category.id, row);
        } else {
            EmptyCategoriesForm();
            QZPageFill::Read({MainForm->TabSheet7});
        }
    };
    QTabWidget *pages = MainForm->PageControl2;
    if (info.IsTable("users")) {
        pages->setCurrentIndex(AgentsPage);
        // The "Sub Agents" group (isItem 0) shows the logged-in user.
        if (fill)
            SetAgentForm(info.isItem == 1 ? info.id : mainConfig->currentUserId);
    } else if (info.IsTable("categories")) {
        pages->setCurrentIndex(CategoriesPage);
        if (fill)
            showCategory(info, shownCategory);
    } else if (info.IsTable("products") && info.isItem == 1) {
        pages->setCurrentIndex(ProductsPage);
        // The product first, so that a click that can read nothing is told as the product's;
        // a product that is not shown needs no category.
        if (fill) {
            SetProductsForm(info.id);
            // ProductId equals info.id only when SetProductsForm showed the row. The parent is
            // either a category node or the "Categories and Products" group, which showCategory
            // empties.
            if (ProductId == info.id)
                showCategory(QZTreeView::Info(node->parent()), shownProductsCategory);
        }
    }
    // A mismatch here means the fill failed or found the row gone. Nodes of no known table always
    // pass, because Shows returns true for them.
    if (!Shows(node)) {
        ShowNone();
        // The tree no longer offers a row that is gone. Its refusal is the action's one message:
        // a tree that cannot be read again adds none.
        if (rowGone)
            InitMainTree();
    }
}

bool QZMainFormDomusterra::Shows(const QTreeWidgetItem *node) const
{
    const QZNodeInfo info = QZTreeView::Info(node);
    if (info.IsTable("users"))
        return AgentId == (info.isItem == 1 ? info.id : mainConfig->currentUserId);
    if (info.IsTable("categories"))
        return CategoryId == (info.isItem == 1 ? info.id : 0);
    if (info.IsTable("products"))
        return ProductId == info.id;
    // A node of no known table has no page to compare, so it counts as shown and ShowNode never
    // clears the pages for it.
    return true;
}

void QZMainFormDomusterra::ShowNone()
{
    EmptyPages();
    MainForm->TreeView1->SelectNone();
}

void QZMainFormDomusterra::DeactivateNode()
{
    QZGuard::RunVoid(scope + "DeactivateNode", [this] {
        if (MainForm->TreeView1->Selection().isEmpty()) {
            Prompt::ShowMessage("Please select a node from tree.");
            return;
        }
        DeactivateSelectedNodes();
        // The tree is rebuilt after any walk, however far it got, so deactivated nodes do not
        // linger.
        InitMainTree();
        // The transactions view is refreshed as well, since deactivations can change what it
        // lists.
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::PrintNodeDetails()
{
    QZGuard::RunVoid(scope + "PrintNodeDetails", [] {
        // More than one selected node is refused with a message. With no node selected, the null
        // check below returns silently.
        if (MainForm->TreeView1->Selection().size() > 1) {
            Prompt::ShowMessage("You can print details for one single node at a time.\nPlease select one single node.");
            return;
        }
        QTreeWidgetItem *node = MainForm->TreeView1->Selected();
        if (!node)
            return;
        const QZNodeInfo info = QZTreeView::Info(node);
        // Group nodes have no record to print.
        if (info.isItem != 1)
            return;
        QZRecordsLink &records = QZRecordsLink::Current();
        if (info.IsTable("users"))
            records.PrintAgentDetails(info.id);
        else if (info.IsTable("categories"))
            records.PrintCategoryDetails(info.id);
        else if (info.IsTable("products"))
            records.PrintProductDetails(info.id, false, 0);
    });
}

void QZMainFormDomusterra::DeactivateSelectedNodes()
{
    QZGuard::RunVoid(scope + "DeactivateSelectedNodes", [this] {
        for (QTreeWidgetItem *node : MainForm->TreeView1->Selection()) {
            const QZNodeInfo info = QZTreeView::Info(node);
            // A user can never deactivate his own account, whatever his rights. His node is
            // skipped with a message and the walk continues.
            if (info.IsTable("users") && info.id == mainConfig->currentUserId && info.isItem == 1) {
                Prompt::ShowMessage("You cannot deactivate your own account.");
                continue;
            }
            // The table name is compared with mainConfig->tableCategories. Missing category rights
            // end the whole walk rather than skipping only this node.
            if (info.tableName == mainConfig->tableCategories && !QZChecks::CategoryRights())
                return;
            // Group nodes are skipped only after the rights check above, so a selected categories
            // group alone can still end the walk.
            if (info.isItem != 1)
                continue;
            // Agents must be the user's own and products still assigned to him; categories need
            // only the rights checked above.
            if ((info.IsTable("users") && !QZChecks::IsOwnAgent(info.id, node->text(0)))
                || (info.IsTable("products") && !CheckAssignedToAg(info.id))) {
                // A refusal skips the node; a check that could not be read ends the walk.
                if (QZActionFailure::Told())
                    return;
                continue;
            }
            // A failed write stops the walk, but earlier nodes stay deactivated. For example, with
            // the selection [agent A, product P], A is already written when P's write fails.
            if (!QZChecks::Write(scope + "DeactivateSelectedNodes", [&info, node] { Deactivate(info, node->text(0)); }))
                return;
        }
    });
}

bool QZMainFormDomusterra::IsChildNode(QTreeWidgetItem *node, QTreeWidgetItem *other)
{
    return QZTreeView::IsChildNode(node, other);
}

QTreeWidgetItem *QZMainFormDomusterra::GetNodeById(int id, const QString &tableName)
{
    // Returns nullptr when the lookup throws, so callers must handle a missing node.
    return QZGuard::Run<QTreeWidgetItem *>(scope + "GetNodeById", nullptr,
                                           [id, &tableName] { return MainForm->TreeView1->GetNodeById(id, tableName); });
}

QString QZMainFormDomusterra::NodeText(int id, const QString &tableName)
{
    // Unlike GetNodeById, this static lookup runs without a guard; a null node yields an empty
    // caption.
    const QTreeWidgetItem *node = MainForm->TreeView1->GetNodeById(id, tableName, true);
    return node ? node->text(0) : QString();
}

void QZMainFormDomusterra::SetCategoriesForm(int id)
{
    // ShowNode passes shownProductsCategory instead, so a gone category reached through a product
    // is reported as the product's category.
    FillCategoriesForm(id, shownCategory);
}

void QZMainFormDomusterra::FillCategoriesForm(int id, const QZPageFill::Row &row)
{
    // QZPageFill::Fill empties the page through the first lambda, reads through Noted so a missing
    // row sets rowGone, and fills the fields. It returns true only when the row was shown, and
    // only then is CategoryId set.
    if (QZPageFill::Fill(
            scope + "SetCategoriesForm", row, {MainForm->TabSheet7}, [this] { EmptyCategoriesForm(); },
            [this, id] { return Noted(QZCategoriesStore::Row(id)); },
            [](const QZCategoryRow &category) {
                MainForm->Edit14->setText(category.name);
                MainForm->Memo2->setPlainText(category.details);
            }))
        CategoryId = id;
}

void QZMainFormDomusterra::EmptyCategoriesForm()
{
    // The id is reset outside the guard, so it is 0 even if clearing the fields throws.
    CategoryId = 0;
    QZGuard::RunVoid(scope + "EmptyCategoriesForm", [] {
        MainForm->Edit14->clear();
        MainForm->Memo2->clear();
    });
}

void QZMainFormDomusterra::DisableCategoryTab()
{
    QZGuard::RunVoid(scope + "DisableCategoryTab", [] { SetCategoryTabEditable(false); });
}

void QZMainFormDomusterra::SetProductsForm(int id)
{
    // This follows the same protocol as FillCategoriesForm: ProductId changes only when the
    // product was shown.
    if (QZPageFill::Fill(
            scope + "SetProductsForm", shownProduct, {MainForm->TabSheet8}, [this] { EmptyProductsForm(); },
            [this, id] { return Noted(QZProductsStore::Row(id)); },
            [id](const QZProductRow &product) {
                MainForm->Edit15->setText(product.name);
                // The stored type is used directly as the radio group's index.
                MainForm->RadioGroup1->SetItemIndex(product.type);
                MainForm->CheckBox2->setChecked(product.isPublic == 1);
                // The picture list is read inside the fill, so a list failure counts as a failure
                // of the whole fill.
                QZPictureBatch::FillList(MainForm->ListView1, QZProductImages(), id);
            }))
        ProductId = id;
}

void QZMainFormDomusterra::EmptyProductsForm()
{
    // ProductId is reset first, outside the guard, just as in EmptyCategoriesForm.
    ProductId = 0;
    QZGuard::RunVoid(scope + "EmptyProductsForm", [] {
        // The defaults for a new product are type 0 and the public flag checked.
        MainForm->RadioGroup1->SetItemIndex(0);
        MainForm->CheckBox2->setChecked(true);
        MainForm->Edit15->clear();
        // With no product there is no list to read: one left unread by a failure is usable again.
        MainForm->ListView1->clear();
        QZUnread::Clear(MainForm->ListView1);
        // Nothing of the last product stays, should the default picture be missing.
        MainForm->Image1->SetPicture(QPixmap());
    });
    // The default picture is applied after the guard. If it cannot be loaded, Image1 stays as
    // cleared above.
    SetDefaultProductImage();
}

namespace
{
// The product's row as stored now, empty without one; none when it could not be read (told).
std::optional<std::optional<QZProductRow>> StoredProduct(int productId)
{
    // The outer optional is empty when the read failed, which QZChecks::RightsRead already
    // reported. The inner one is empty when no such row exists. Both callers share the label
    // "IsAssignedToAg".
    return QZChecks::RightsRead(scope + "IsAssignedToAg", [productId] { return QZProductsStore::Row(productId); });
}
}

std::optional<bool> QZMainFormDomusterra::IsAssignedToAg(int userId, int productId)
{
    const auto product = StoredProduct(productId);
    if (!product)
        return std::nullopt;
    // For a stored agentId of 7, userId 7 gives true and userId 8 gives false. A missing row gives
    // false, not empty.
    return *product && (*product)->agentId == userId;
}

bool QZMainFormDomusterra::CheckAssignedToAg(int productId)
{
    const auto product = StoredProduct(productId);
    // A failed read was already reported, so no further message is added.
    if (!product)
        return false;
    if (!*product) {
        Prompt::ShowMessage(QZChecks::productGoneMessage);
        // A gone product is removed from the tree and the page, so nothing can act on it again.
        ForgetProduct(productId);
        return false;
    }
    if ((*product)->agentId != mainConfig->currentUserId) {
        RefuseNotAssigned(productId);
        return false;
    }
    return true;
}

void QZMainFormDomusterra::RefuseNotAssigned(int productId)
{
    QZGuard::RunVoid(scope + "RefuseNotAssigned", [this, productId] {
        // The caption is read before ForgetProduct deletes the node. Without a node, the message
        // quotes an empty name.
        const QTreeWidgetItem *node = GetNodeById(productId, "products");
        Prompt::ShowMessage("Product \"" + (node ? node->text(0) : QString()) + "\" is not assigned to you anymore.");
        ForgetProduct(productId);
    });
}

void QZMainFormDomusterra::ForgetProduct(int productId)
{
    QZGuard::RunVoid(scope + "ForgetProduct", [this, productId] {
        // Deleting a QTreeWidgetItem detaches it from its tree; when the node is missing, deleting
        // nullptr does nothing.
        delete GetNodeById(productId, "products");
        EmptyProductsForm();
    });
}
