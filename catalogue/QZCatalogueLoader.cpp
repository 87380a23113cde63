#include "catalogue/QZCatalogueLoader.h"

QZCatalogueLoader::QZCatalogueLoader(const QZCatalogueFilter &filter_) : filter(filter_)
{
}

// Agents and categories are read whole and the tree is walked from its top by parent_id, so
// that it is the tree the parent links give, whatever the paths say.
QZChildren<QZAgentRow> QZCatalogueLoader::Agents() const
{
    return {QZAgentsStore::All(filter.activeOnly), &QZAgentRow::parentId};
}

QZChildren<QZCategoryRow> QZCatalogueLoader::Categories() const
{
    return {QZCategoriesStore::All(filter.activeOnly), &QZCategoryRow::parentId};
}

QZChildren<QZProductRow> QZCatalogueLoader::Products(int QZProductRow::*by) const
{
    const auto read = filter.subtreeProducts ? &QZProductsStore::OfSubtree : &QZProductsStore::OfAgent;
    return {read(filter.agentId, filter.activeOnly, filter.openProductsOnly), by};
}
