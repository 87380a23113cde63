#pragma once

#include <QString>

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
    // Rebuilds the tree from nothing: the user, "Sub Agents" with his active agents below him,
    // "Categories and Products" with the active categories and his open products.
    void InitMainTree();
    // parentId 0: the logged-in user.
    void FillSubAgentsNode(QTreeWidgetItem *node, int parentId = 0);
    void FillCategoriesProductsNode(QTreeWidgetItem *node, int categoryId);
    // The tree's change event: shows the page of the node that became current.
    void TreeView1Change(QTreeWidgetItem *node);
    void DeactivateNode();
    void DeactivateSelectedNodes();
    bool IsChildNode(QTreeWidgetItem *node, QTreeWidgetItem *other);
    QTreeWidgetItem *GetNodeById(int id, const QString &tableName);

    void SetAgentForm(int id);
    void EmptyAgentForm();

    void SetCategoriesForm(int id);
    void EmptyCategoriesForm();
    void DisableCategoryTab();

    void SetProductsForm(int id);
    void EmptyProductsForm();
    // The product's agent is userId, as stored now; false on any failure.
    bool IsAssignedToAg(int userId, int productId);
    // IsAssignedToAg for the logged-in user, else RefuseNotAssigned.
    bool CheckAssignedToAg(int productId);
    // "Product \"<caption>\" is not assigned to you anymore.", the product's node removed and
    // the Products page emptied.
    void RefuseNotAssigned(int productId);

    // The products page (QZMainFormProductsUnit.cpp). The name is Edit15's text trimmed.
    // A product of that name exists, the shown one left out when exclude is set; true on failure.
    bool IfProductExists(const QString &name, bool exclude);
    void AddProduct();
    // The product's node as the last child of its category's node, then selected.
    void AddProductNode(int productId, int categoryId, const QString &name, int type);
    void UpdateProduct();
    void UpdateProductNode(int productId, int type, const QString &name);
    void DeactivateProduct();

    // The pictures of the shown product.
    void SetDefaultProductImage();
    void AddProductImage();
    // True on failure, so that the user is asked before anything is written.
    bool ImageExistsInDB(const QString &name);
    void FillProdImgList();
    void SetProdImg(const QString &name);
    void SaveImagesFromList();
    void DeleteProdImg();
};

// Made when the program loads; lives until the process ends.
extern QZMainFormDomusterra *mainFormDomusterra;
