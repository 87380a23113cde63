// The Categories page of the main window's first tab.
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZCategoryChanges.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZNodeFiller.h"
#include "catalogue/QZParentsUnit.h"
#include "catalogue/QZPathsUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZFieldCheckUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "schemator/QZSchemaUnit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
const QString scope = "QZMainFormDomusterra::";
const QString selectCategory = "Please select a \"Category\" from tree.";

QString ShownName()
{
    return QZString::Trim(MainForm->Edit14->text());
}

QString ShownDetails()
{
    return QZString::Trim(MainForm->Memo2->toPlainText());
}

// The rights, then a name that is given and free; else the refusal.
bool MayWrite(QZMainFormDomusterra &form, const QString &name, bool excludeShown)
{
    if (!QZChecks::CategoryRights())
        return false;
    if (name.isEmpty()) {
        Prompt::ShowMessage("Please choose a \"Category Name\".");
        return false;
    }
    using Schemator::QZSchema::ColumnType;
    // The details checked here are the same ShownDetails that AddCategory and UpdateCategory
    // write.
    if (!QZFieldCheck::Fits("Category Name", name, ColumnType("categories", "name"))
        || !QZFieldCheck::Fits("Details", ShownDetails(), ColumnType("categories", "details")))
        return false;
    return QZChecks::NameIsFree(form.IfCategoryNameExists(name, excludeShown), QZParents::CategoryNameTaken(name));
}
}

std::optional<bool> QZMainFormDomusterra::IfCategoryNameExists(const QString &name, bool excludeShown)
{
    // With excludeShown, the shown category (CategoryId) is left out, so an update that keeps its
    // name is no clash. AddCategory passes false, which gives 0.
    return QZActionFailure::Needed(scope + "IfCategoryNameExists", "The category names", [this, &name, excludeShown] {
        return QZCategoriesStore::NameExists(name, excludeShown ? CategoryId : 0);
    });
}

void QZMainFormDomusterra::AddCategory()
{
    QZGuard::RunVoid(scope + "AddCategory", [this] {
        const QString name = ShownName();
        if (!MayWrite(*this, name, false))
            return;
        // With none shown, the top level: "Categories and Products" stands for it, and so does no
        // node at all.
        const int parentId = CategoryId;
        // CategoryId 0 with a selected node passes only when that node belongs to categories. A
        // node of another table is refused.
        if (const QTreeWidgetItem *selected = MainForm->TreeView1->Selected();
            parentId == 0 && selected && !QZTreeView::Info(selected).IsTable("categories")) {
            Prompt::ShowMessage("Please select a node from tree.");
            return;
        }
        const QZPaths::Parent parent{parentId, NodeText(parentId, "categories")};
        QZPaths::NewRow added;
        if (!QZParents::Write(scope + "AddCategory", QString(),
                              [&] { added = QZPaths::AddCategory(parent, name, ShownDetails()); },
                              [this] { InitMainTree(); }))
            return;
        // The new category becomes the shown one, so an UpdateCategory that follows writes to it.
        CategoryId = added.id;
        AddCategoryNode(added.id, parentId, name, added.path);
        // The transactions are read again only after a category write that succeeded.
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::AddCategoryNode(int id, int parentId, const QString &name, const QString &path)
{
    QZGuard::RunVoid(scope + "AddCategoryNode", [=] {
        QZTreeView *tree = MainForm->TreeView1;
        // Any node of the table: parent 0 finds the group node "Categories and Products".
        QTreeWidgetItem *parent = tree->GetNodeById(parentId, "categories");
        if (!parent)
            return;
        QTreeWidgetItem *node = QZNodeFiller(*MainForm->MainTreeImageList).CategoryNode({id, parentId, path, name, {}});
        parent->addChild(node);
        tree->setCurrentItem(node);
    });
}

void QZMainFormDomusterra::UpdateCategory()
{
    QZGuard::RunVoid(scope + "UpdateCategory", [this] {
        if (CategoryId == 0) {
            Prompt::ShowMessage(selectCategory);
            return;
        }
        const QString name = ShownName();
        if (!MayWrite(*this, name, true))
            return;
        const int id = CategoryId;
        // The stored name for the path is read inside the write, together with the update.
        if (!QZParents::Write(
                scope + "UpdateCategory", QString(),
                [&] { QZCategoryChanges::Update(id, NodeText(id, "categories"), name, ShownDetails()); },
                [this] { InitMainTree(); }))
            return;
        // The node is renamed only when Write answers true.
        UpdateCategoryNode(id, name);
        QZTransactionsLink::Current().InitTransactions();
    });
}

void QZMainFormDomusterra::UpdateCategoryNode(int id, const QString &name)
{
    QZGuard::RunVoid(scope + "UpdateCategoryNode", [=] {
        if (QTreeWidgetItem *node = MainForm->TreeView1->GetNodeById(id, "categories", true)) {
            node->setText(0, name);
            MainForm->TreeView1->setCurrentItem(node);
        }
    });
}

void QZMainFormDomusterra::DeactivateCategory()
{
    QZGuard::RunVoid(scope + "DeactivateCategory", [this] {
        const int id = CategoryId;
        if (id == 0) {
            Prompt::ShowMessage(selectCategory);
            return;
        }
        // The rights are checked before the node is looked up, so a user without them changes
        // nothing.
        if (!QZChecks::CategoryRights())
            return;
        // A failure leaves the category shown, as it stays in the tree.
        if (QTreeWidgetItem *node = GetNodeById(id, "categories")) {
            if (!QZParents::Write(
                    scope + "DeactivateCategory", QString(),
                    [id, node] { QZCategoryChanges::SetActive(id, node->text(0), false); }, [this] { InitMainTree(); }))
                return;
            // Deleting the item takes it out of the tree, only after a write that succeeded.
            delete node;
        }
        EmptyCategoriesForm();
    });
}
