#pragma once

#include "catalogue/QZAgentsStore.h"
#include "catalogue/QZCategoriesStore.h"
#include "catalogue/QZProductsStore.h"

#include <QHash>
#include <QList>

// Which rows a tree shows.
struct QZCatalogueFilter
{
    int agentId = 0;                // whose subtree: the agent below whom agents hang, whose products show
    bool activeOnly = true;         // only active rows: an inactive one hides its subtree
    bool openProductsOnly = true;   // only products in no open transaction
    bool subtreeProducts = false;   // the products of every agent in agentId's subtree, not his alone
};

// Rows grouped under the id of their parent, each group in the order the rows came.
template <typename Row>
class QZChildren
{
public:
    QZChildren() = default;
    QZChildren(const QList<Row> &rows, int Row::*parent)
    {
        for (const Row &row : rows)
            groups[row.*parent].append(row);
    }

    QList<Row> Of(int parentId) const { return groups.value(parentId); }

private:
    QHash<int, QList<Row>> groups;
};

// Reads agents, categories and products as the filter says, each table in one statement.
// Failures raise.
class QZCatalogueLoader
{
public:
    explicit QZCatalogueLoader(const QZCatalogueFilter &filter);

    QZChildren<QZAgentRow> Agents() const;          // by parent_id, each group by user name
    QZChildren<QZCategoryRow> Categories() const;   // by parent_id, each group by name
    // By category_id (or the column given), each group by type and name.
    QZChildren<QZProductRow> Products(int QZProductRow::*by = &QZProductRow::categoryId) const;

private:
    QZCatalogueFilter filter;
};
