#pragma once

#include <QString>

// The hierarchy paths of agents and categories: "/", then the ids from the top down to the row,
// each followed by "/". A product carries the paths of its agent and of its category.
class QZPaths
{
public:
    // The parent's path of a top-level category.
    static const QString top;

    // A new row's path: its parent's path, its id and "/".
    static QString Child(const QString &parentPath, int id);

    // Give a row just inserted its path below its parent's path as stored at this write (a category
    // with parentId 0 or below: the top). When the parent is gone or the write fails the row is
    // deleted again and the failure raised: no row is left without its path.
    static QString SetNewAgentPath(int id, int parentId);
    static QString SetNewCategoryPath(int id, int parentId);

    // The rewrite of a move: every path that begins with oldPath begins with newPath instead, that
    // is the moved row, its subtree and the products in them. Only the beginning is compared: a
    // path already rewritten may hold oldPath further on (/4/ in /9/4/). The products' column goes
    // first and the moved row's own path last, so that a failure part-way leaves the moved row's
    // old path for the same move, tried again, to complete the rewrite from.
    static void RewriteAgents(const QString &oldPath, const QString &newPath);
    static void RewriteCategories(const QString &oldPath, const QString &newPath);

    // The moves: the paths rewritten from the moved row's stored path, then its parent_id. A row
    // moved under itself is left alone; a missing row, or a new parent inside the moved row's
    // subtree, raises before anything is written. Failures raise.
    static void MoveAgent(int id, int newParentId);
    // newParentId 0 or below: the top level.
    static void MoveCategory(int id, int newParentId);
    // The product's category columns; its agent columns stay.
    static void MoveProduct(int productId, int categoryId);
    // The category's sub-categories and products (of every agent) go to newParentId, then its row
    // is deleted. The paths go first and the category's own path stays, then the parent links and
    // the row last: a failure part-way leaves the category with its children, for the same call to
    // complete. A missing row, or a new parent inside the category's subtree, raises before
    // anything is written. Failures raise.
    static void DissolveCategory(int id, int newParentId);
    // The moves of a dialog's tree, which may be stale: the product takes the agent's (or the
    // category's) columns only while it is in no open transaction and its agent, as stored, lies
    // in userId's subtree. False when it did not; a missing agent or category raises.
    static bool MoveProductToAgent(int productId, int agentId, int userId);
    static bool MoveProductWithin(int productId, int categoryId, int userId);
};
