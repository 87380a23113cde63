#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QZRow;

struct QZProductRow
{
    int id = 0;
    int agentId = 0;
    int categoryId = 0;
    QString name;
    int type = 0;
    int isPublic = 0;
    int active = 1;     // read by the tree loads only
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZProductRow, Q_RELOCATABLE_TYPE);


// The statements of table products. Failures raise.
class QZProductsStore
{
public:
    // The agent's products (only the active ones, only those in no open transaction, as asked)
    // by type and name.
    static QList<QZProductRow> OfAgent(int agentId, bool activeOnly, bool openOnly);
    // The same for every agent of userId's subtree (their path holds his id), himself included.
    static QList<QZProductRow> OfSubtree(int userId, bool activeOnly, bool openOnly);
    static std::optional<QZProductRow> Row(int id);
    // A product of that name, other than excludeId (0: none excluded), active or not; the
    // comparison is the column's (no case, no trailing blanks).
    static bool NameExists(const QString &name, int excludeId);
    // A new active product, in no transaction, of row's agent, category, type, name and public
    // flag with the paths of its agent and category; its new id.
    static int Add(const QZProductRow &row, const QString &pathAgent, const QString &pathCategory);
    // These change the product only while it is agentId's; the rows matched (0 or 1).
    static int Update(const QZProductRow &row);
    static int SetActive(int id, int agentId, bool active);
    // SetActive for the logged-in user under the locks of QZProductParent, in either state, while
    // the product is his, its pair's finalization has not begun and, to deactivate it, it is in
    // no open transaction: else refused (EQZRefused) with what changed, and nothing is written.
    static void SetActiveAsAgent(int id, bool active);
    // The row's active flag; none without the row.
    static std::optional<bool> IsActive(int id);
    // The products in the category, of every agent, in any state.
    static int CountInCategory(int categoryId);
    // The products in the category whose agent lies outside userId's subtree.
    static int CountOutsiders(int categoryId, int userId);
    // Every product of oldCategoryId goes into newCategoryId, whose path it takes in the same
    // statement.
    static void MoveCategoryProducts(int oldCategoryId, int newCategoryId, const QString &pathCategory);
    // Deletes a product while it is the logged-in user's, inactive and in no open transaction,
    // with its images, details and owner rows; else refused (EQZRefused), with nothing deleted.
    // Under the locks of QZProductParent and the four tables, its rows go first and the product's
    // own row last: a stop leaves the product to be deleted again, which completes it (so does
    // running it again when an answer was lost).
    static void DeleteRetired(int id);
    // The product into another category, with that category's path.
    static void SetCategory(int id, int categoryId, const QString &pathCategory);
    // The product to another agent, or into another category, with its path, only while it is in
    // no open transaction and its agent, as stored, lies in userId's subtree; the rows matched.
    static int SetAgentWithin(int id, int agentId, const QString &pathAgent, int userId);
    static int SetCategoryWithin(int id, int categoryId, const QString &pathCategory, int userId);
    // Every product of the agent fromId, active or not, becomes toId's.
    static void HandOver(int fromId, int toId);
    // The rename of the copies of a product's name that the transactions keep on its side:
    // main_prod_name where it is the main product (main), else second_prod_name.
    static void RenameInTransactions(int id, bool main, const QString &name);
    // The rename of a product with the copies of its name in the open transactions that name it,
    // under the locks of QZProductParent, while the product is active, the logged-in user's or
    // public, its name free and its pair's finalization not begun (else EQZRefused, nothing
    // written); every statement sets the name, so that renaming again completes a rename that
    // stopped (as does running it again when an answer was lost).
    static void Rename(int id, const QString &name);
    // The copy of its name in the first transaction that names it on that side; none without one.
    static std::optional<QString> NameInTransactions(int id, bool main);
    // A row read with the columns id, agent_id, category_id, product_name, type and public.
    static QZProductRow FromRow(const QZRow &row);
};
