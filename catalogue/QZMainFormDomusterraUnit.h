#pragma once

#include "catalogue/QZPictureBatchUnit.h"
#include "foundation/QZPageFillUnit.h"
#include "foundation/QZTreeReadingUnit.h"

#include <QList>
#include <QString>

#include <optional>

class QTreeWidgetItem;

// The controller of the main window's first tab: the main tree TreeView1 of the logged-in agent
// and the Agents, Categories and Products pages beside it. It reaches the controls through
// MainForm and the logged-in user through mainConfig.
class QZMainFormDomusterra
{
public:
    // The records shown on the three pages; 0 when none.
    int AgentId = 0;
    int CategoryId = 0;
    int ProductId = 0;

    void InitDomusterra();
    // Empties the three pages and rebuilds the tree from nothing: the user, "Sub Agents" with his
    // active agents below him, "Categories and Products" with the active categories and his open
    // products. A tree that could not be read says so and stays empty and greyed, the pages with
    // it, until the next EnsureMainTree; one that was read leaves them usable.
    void InitMainTree();
    // Reads the tree again when its last reading failed: the user turned to it. The pages stay
    // empty, usable once it is read.
    void EnsureMainTree();
    // parentId 0: the logged-in user. Failures raise: the tree's reading tells them.
    void FillSubAgentsNode(QTreeWidgetItem *node, int parentId = 0);
    void FillCategoriesProductsNode(QTreeWidgetItem *node, int categoryId);
    // The tree's change event: shows the page of the node that became current, or empties the
    // three pages when no node is (the current node left the tree). A node whose row could not be
    // shown leaves the pages empty and the tree with no node selected; one whose row is gone is
    // gone from the tree too, which is read again.
    void TreeView1Change(QTreeWidgetItem *node);
    // A click on the current node: its page comes to the front, filled from it unless it shows it.
    void TreeView1Click(QTreeWidgetItem *node);
    void DeactivateNode();
    void DeactivateSelectedNodes();
    void PrintNodeDetails();
    bool IsChildNode(QTreeWidgetItem *node, QTreeWidgetItem *other);
    QTreeWidgetItem *GetNodeById(int id, const QString &tableName);
    // The caption of the row's item node in the main tree; empty without one.
    static QString NodeText(int id, const QString &tableName);

    // Drag and drop in the main tree (QZMainFormDomusterraMoves.cpp): the selected node dropped at
    // (x, y), viewport coordinates. A node moves only after its rows were written; the Move
    // operations answer false when they were not (the user was told), and after a refusal under
    // their locks the tree is read again.
    void TreeView1DragDrop(int x, int y);
    // Both agents still in the user's subtree, and no Administrator under a User, by the ranks
    // as stored now; else the refusal.
    bool AllowMoveAgent(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    bool MoveAgent(int id, int newParentId);
    // Under target; the root's agents go under "Sub Agents".
    void MoveAgentNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // newParentId 0: the top level. A category dropped on itself changes nothing.
    bool MoveCategory(int id, int newParentId);
    void MoveCategoryNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    // false too when the product is no longer the user's: its node is then removed.
    bool MoveProduct(int id, int categoryId);
    void MoveProductNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

    // The Agents page: one agent of the user's subtree, AgentId.
    // The Set operations of the three pages empty their page, then fill it from the row; the id
    // they set is the row's only once it is shown. A row that could not be read, or is gone,
    // leaves the page empty with the id 0, and is told (QZPageFill); one that could not be read
    // leaves the page greyed until a row of it is read, it is to show none or the tree is read.
    void SetAgentForm(int id);
    void EmptyAgentForm();
    // The two password fields hold the same trimmed text, letter case included; else the
    // password message, Edit3's text selected.
    bool CheckPassword();
    // Another agent than the shown one (when excludeShown) has the name. None when the names
    // could not be read: the user was told.
    std::optional<bool> IfUserNameExists(const QString &name, bool excludeShown);
    // None when the agent could not be read: the user was told.
    std::optional<bool> IsUserActive(int id);
    // A new agent below the agent shown, AgentId; with none shown, below the user while no node is
    // selected, else "Please select an \"Agent\" from tree.".
    void AddAgent();
    // The new agent's node, selected, under his parent's node ("Sub Agents" for the user).
    void AddAgentNode(int id, int parentId, const QString &name, int rank, const QString &path);
    void UpdateAgent();
    void UpdateAgentNode(int id, int rank, const QString &name);
    // The nodes of the agents made Users by an update show the rank.
    void UpdateAgentChildren(const QList<int> &demoted, int rank);
    // The password of the agent selected in the tree, the user himself allowed.
    void UpdatePassword();
    void DeactivateAgent();

    // The Categories page: one category, CategoryId, the parent of a new one; with none shown a
    // new category goes to the top level while "Categories and Products" or no node is selected.
    // Update and Deactivate with none shown ask for one.
    void SetCategoriesForm(int id);
    void EmptyCategoriesForm();
    void DisableCategoryTab();
    // Another category than the shown one (when excludeShown) has the name. None when the names
    // could not be read: the user was told.
    std::optional<bool> IfCategoryNameExists(const QString &name, bool excludeShown);
    void AddCategory();
    // The new category's node, selected, under its parent's node ("Categories and Products" for 0).
    void AddCategoryNode(int id, int parentId, const QString &name, const QString &path);
    void UpdateCategory();
    void UpdateCategoryNode(int id, const QString &name);
    void DeactivateCategory();

    void SetProductsForm(int id);
    void EmptyProductsForm();
    // The product's agent is userId, as stored now. None when it could not be read: the user was
    // told that his rights could not be checked (QZChecks::RightsRead).
    std::optional<bool> IsAssignedToAg(int userId, int productId);
    // IsAssignedToAg for the logged-in user, else RefuseNotAssigned, or, when the product's row is
    // gone, QZChecks::productGoneMessage and ForgetProduct; false too after a failure that was told.
    bool CheckAssignedToAg(int productId);
    // "Product \"<caption>\" is not assigned to you anymore.", then ForgetProduct.
    void RefuseNotAssigned(int productId);
    // The product's node removed and the Products page emptied: the user can no longer change it.
    void ForgetProduct(int productId);

    // The products page (QZMainFormProductsUnit.cpp). The name is Edit15's text trimmed.
    // A product of that name exists, the shown one left out when exclude is set. None when the
    // names could not be read: the user was told.
    std::optional<bool> IfProductExists(const QString &name, bool exclude);
    void AddProduct();
    // The product's node as the last child of its category's node, then selected.
    void AddProductNode(int productId, int categoryId, const QString &name, int type);
    void UpdateProduct();
    void UpdateProductNode(int productId, int type, const QString &name);
    void DeactivateProduct();
    // The editors of the shown product's details and of its owner's, for a product that is
    // still the user's: else "Please select a product." or RefuseNotAssigned.
    void ShowProductDetails();
    void ShowOwnerDetails();

    // The pictures of the shown product.
    void SetDefaultProductImage();
    void AddProductImage();
    // The shown product has a picture of that name. None when the pictures could not be read:
    // the user was told.
    std::optional<bool> ImageExistsInDB(const QString &name);
    // The list of the shown product's pictures read again; one that could not be read is told
    // and stays empty and disabled until it is (QZListRead).
    void FillProdImgList();
    // The shown product's picture of that name in Image1; one that could not be read is told,
    // and the default picture takes the place of the one shown before.
    void SetProdImg(const QString &name);
    void SaveImagesFromList();
    void DeleteProdImg();

    // The Contacts page: the user's active contacts. The records subsystem defines these
    // (records/QZMainFormDomusterraContacts.cpp); InitDomusterra reaches them through QZRecordsLink.
    void InitContacts();
    void EmptyContacts();
    void FillComboBox7();
    // The list afresh, filtered by Edit19 on the column chosen in ComboBox7.
    void SearchContacts();
    // The selected contacts deactivated, without asking; then SearchContacts.
    void DeactivateContacts();
    // The one selected contact in the contact details dialog; else "Please select only one row
    // from list.".
    void ShowContactDetails();

private:
    // Turns to the node's page and fills it, when refill or when it does not show the node;
    // a node that could not be shown leaves ShowNone, and one whose row is gone the tree read
    // again.
    void ShowNode(QTreeWidgetItem *node, bool refill);
    // The pages show the node: its id is the one loaded.
    bool Shows(const QTreeWidgetItem *node) const;
    // The three pages empty, and no node selected in the tree.
    void ShowNone();
    void EmptyPages();
    // SetCategoriesForm, telling a row it could not show as row says.
    void FillCategoriesForm(int id, const QZPageFill::Row &row);
    // A product is shown and is still the user's; else the refusal.
    bool ShownProductIsTheUsers();
    // After a batch of pictures: the list read again, or, when the product refused the batch,
    // ForgetProduct; nothing when the user declined it.
    void ShowPicturesAfter(QZPictureBatch::Ended ended);
    void ReadMainTree();
    // The Agents, Categories and Products pages: their tab pages.
    static QZPageFill::Page Pages();
    // The row a page reads: one that is gone is noted in rowGone.
    template <typename Row>
    std::optional<Row> Noted(std::optional<Row> row)
    {
        if (!row)
            rowGone = true;
        return row;
    }

    QZTreeReading treeReading{"The agents, categories and products", Pages};
    // A page that ShowNode filled found its row gone: the tree is read again.
    bool rowGone = false;
};

// Made when the program loads; lives until the process ends.
extern QZMainFormDomusterra *mainFormDomusterra;
