#pragma once

#include <QString>
#include <QVariantHash>

struct QZProductRow;

// The hierarchy paths of agents and categories: "/", then the ids from the top down to the row,
// each followed by "/". A product carries the paths of its agent and of its category.
//
// On these tables a statement that stops keeps the rows it had changed and nothing rolls back,
// so every change here takes the locks of the tables it reads and writes first, and is written so
// that doing it again completes it from wherever it stopped:
// - a subtree moves by its segment: each path that holds "/<id>/" takes the row's new path in place
//   of everything up to and with the segment, whatever stands before it (RewriteSubtree). A row
//   already moved is written to the same path again, so that the same move, or a move of the row
//   anywhere else, completes a move that stopped;
// - a parent link is written after the paths below it, so that the trees, which follow the links,
//   show a row where it was until its paths are whole;
// - a new row is written without a path, then given it: a row left without one by an add that
//   stopped is hidden (trees, name checks) and deleted by the next add to its table.
// Changes that complete from any state run once more when a statement's answer was lost.
// Failures raise.
class QZPaths
{
public:
    // The parent's path of a top-level category.
    static const QString top;

    // A new row's path: its parent's path, its id and "/".
    static QString Child(const QString &parentPath, int id);

    struct NewRow
    {
        int id = 0;
        QString path;
    };
    // A row that a change names, and its name as the window shows it: the row it hangs another
    // under, or the one it moves.
    struct Parent
    {
        int id = 0;
        QString name;
    };
    // A new active agent below parent, or category (parent id 0 or below: the top), with its
    // path. Under its locks the parent is looked at again (QZParents): an agent that is gone, is
    // no longer the user's or is inactive, that may not take an Administrator (rank 0), a
    // category that is gone or inactive, a user who is no longer an Administrator where the row
    // is a category, or a name taken meanwhile refuse it (EQZRefused) before anything is
    // written. When it fails after the insert, what it wrote is deleted again unless the
    // statement may still run.
    static NewRow AddAgent(const Parent &parent, int rank, const QString &password, const QVariantHash &person);
    static NewRow AddCategory(const Parent &parent, const QString &name, const QString &details);
    // A new product of row's agent and category, with their paths as stored; its id. Refused, as
    // AddAgent is, when the name is taken or the agent or the category may not take it.
    static int AddProduct(const QZProductRow &row, const QString &agentName, const QString &categoryName);

    // The moves: the paths of the row's subtree and of the products in it, then the row's
    // parent_id. A row moved onto itself is left alone. Under the locks the rows are looked at
    // again (QZParents), and the move is refused (EQZRefused) before anything is written when the
    // row or the new parent is gone, the new parent is inactive while activeOnly (the main tree,
    // which shows active rows only) or lies inside the moved row's subtree; an agent when either
    // agent is no longer in the user's subtree or an Administrator would come under a User; a
    // category when the user is no longer an Administrator.
    static void MoveAgent(const Parent &agent, const Parent &newParent, bool activeOnly);
    // newParent's id 0 or below: the top level.
    static void MoveCategory(const Parent &category, const Parent &newParent, bool activeOnly);
    // The product's category columns; its agent columns stay. Refused when the category is gone
    // or inactive, or when the product is gone, no longer the logged-in user's, in an open
    // transaction or its pair's finalization has begun (QZProductParent).
    static void MoveProduct(int productId, const Parent &category);
    // The category's sub-categories, each moved whole as MoveCategory moves it, and its products
    // (of every agent, category and path in one statement) go to newParent (0 or below: the
    // top), active or not, then its row is deleted. A stop leaves the category with the children
    // it still has, each of them whole or to be completed by any move of it: the same call
    // again, with this parent or another, completes it. Refused (EQZRefused) before anything is
    // written when the category may not go (QZCategoryChanges::Removable), or the new parent is
    // gone or lies inside the category's subtree.
    static void DissolveCategory(const Parent &category, const Parent &newParent);
    // The moves of a dialog's tree, which may be stale: the product takes the agent's (or the
    // category's) columns only while it is in no open transaction and its agent, as stored, lies
    // in userId's subtree. False when it did not. Refused when the agent is gone or no longer the
    // user's, or the category is gone; either may be inactive.
    static bool MoveProductToAgent(int productId, const Parent &agent, int userId);
    static bool MoveProductWithin(int productId, const Parent &category, int userId);

    // The path columns.
    enum class Column { Agents, Categories, ProductAgents, ProductCategories };
    // Every path of column that holds the segment "/<id>/" takes prefix in place of everything up
    // to and with the segment; the row exceptId of the column's own table (0: none) keeps its
    // path. A statement per slice of the table's ids, written under the caller's locks.
    static void RewriteSubtree(Column column, int id, const QString &prefix, int exceptId = 0);
};
