/*
 * Runs the search tab's queries. Each entity has a fixed list of searchable columns, and the
 * chosen column is spliced into that entity's statement template. The typed text is bound as a
 * LIKE pattern that matches it literally anywhere in the column. Each result row becomes a found
 * agent, category or product and is passed to the caller's callback one at a time, in the column's
 * ascending order. Products searched by a details or owner column are found through a join on
 * product_id.
 */
#include "records/QZSearchStore.h"

#include "foundation/QZSqlUnit.h"

namespace
{
// Each entry holds the label shown to the user, then the table and the column; these names are
// what ForColumn splices into the statements.
const QList<QZSearchColumn> agentColumns{
    {"User Name", "users", "username"},
    {"First Name", "users", "firstname"},
    {"Middle Name", "users", "middlename"},
    {"Last Name", "users", "lastname"},
    {"CNP (Personal Numerical Code)", "users", "cnp"},
    {"Seria", "users", "seria"},
    {"Seria Number", "users", "seria_number"},
    {"Social Security Number", "users", "social_security_number"},
    {"Home Phone", "users", "homephone"},
    {"Office Phone", "users", "officephone"},
    {"Mobile Phone", "users", "mobilephone"},
    {"E-Mail", "users", "email"},
    {"Address", "users", "address"},
    {"Details", "users", "details"},
};

// Only the name and the details of a category are searchable.
const QList<QZSearchColumn> categoryColumns{
    {"Name", "categories", "name"},
    {"Details", "categories", "details"},
};

// Entries of product_details and owner_details search through productsByDetailsStatement; those of
// products search the products table directly (see Products).
const QList<QZSearchColumn> productColumns{
    {"Product Name (Products)", "products", "product_name"},
    {"Type (Products)", "products", "type"},
    {"Country (Product Details)", "product_details", "country"},
    {"State (Product Details)", "product_details", "state"},
    {"City (Product Details)", "product_details", "city"},
    {"District (Product Details)", "product_details", "district"},
    {"Street Name (Product Details)", "product_details", "street_name"},
    {"Street Number (Product Details)", "product_details", "street_number"},
    {"Total Surface (Product Details)", "product_details", "total_surface"},
    {"Level Surface (Product Details)", "product_details", "level_surface"},
    {"Surface Unit (Product Details)", "product_details", "surface_unit"},
    {"Levels Number (Product Details)", "product_details", "levels_number"},
    {"Sublevels Number (Product Details)", "product_details", "sublevels_number"},
    {"Block Number (Product Details)", "product_details", "block_number"},
    {"Apartment Number (Product Details)", "product_details", "apartment_number"},
    {"Apartment Level (Product Details)", "product_details", "apartment_level"},
    {"Address Details (Product Details)", "product_details", "address_details"},
    {"Rooms Number (Product Details)", "product_details", "rooms_number"},
    {"Bathrooms Number (Product Details)", "product_details", "bathrooms_number"},
    {"Rent Type (Product Details)", "product_details", "rent_type"},
    {"Price (Product Details)", "product_details", "price"},
    {"Currency (Product Details)", "product_details", "currency"},
    {"Details (Product Details)", "product_details", "details"},
    {"First Name (Owner Details)", "owner_details", "firstname"},
    {"Middle Name (Owner Details)", "owner_details", "middlename"},
    {"Last Name (Owner Details)", "owner_details", "lastname"},
    {"CNP (Personal Numerical Code) (Owner Details)", "owner_details", "cnp"},
    {"Seria (Owner Details)", "owner_details", "seria"},
    {"Seria Number (Owner Details)", "owner_details", "seria_number"},
    {"Social Security Number (Owner Details)", "owner_details", "social_security_number"},
    {"Country (Owner Details)", "owner_details", "country"},
    {"State (Owner Details)", "owner_details", "state"},
    {"City (Owner Details)", "owner_details", "city"},
    {"District (Owner Details)", "owner_details", "district"},
    {"Street Name (Owner Details)", "owner_details", "street_name"},
    {"Street Number (Owner Details)", "owner_details", "street_number"},
    {"Apartment Number (Owner Details)", "owner_details", "apartment_number"},
    {"Block Number (Owner Details)", "owner_details", "block_number"},
    {"Address Details (Owner Details)", "owner_details", "address_details"},
    {"Home Phone (Owner Details)", "owner_details", "homephone"},
    {"Office Phone (Owner Details)", "owner_details", "officephone"},
    {"Mobile Phone (Owner Details)", "owner_details", "mobilephone"},
    {"E-Mail (Owner Details)", "owner_details", "email"},
};

// <table> and <table_column> are placeholders that ForColumn replaces, because identifiers cannot
// be bound as parameters; only :p_value is bound.
const QString agentsStatement = "SELECT `id`, `parent_id`, `active`, `rank`, `sex`, "
                                "`username`, `firstname`, `middlename`, `lastname`, "
                                "`cnp`, `seria`, `seria_number`, `social_security_number`, "
                                "`homephone`, `officephone`, `mobilephone`, `email`, "
                                "`borndate`, `creationdate`, `address`, `details`, `path` "
                                " FROM `<table>` "
                                "WHERE  `<table_column>` LIKE CONCAT('%', :p_value, '%') "
                                "ORDER BY `<table_column>` ASC";

const QString categoriesStatement = "SELECT `id`, `parent_id`, `name`, `active`, `path`, `details` "
                                    " FROM `<table>` "
                                    "WHERE `<table_column>` LIKE CONCAT('%', :p_value, '%') "
                                    "ORDER BY `<table_column>` ASC";

// Matches the products table itself; it is used when the chosen column belongs to products.
const QString productsStatement = "SELECT `id`, `agent_id`, `category_id`, `active`, `type`, "
                                  "`public`, `transaction_type`, `transaction_executed`, "
                                  "`trs_associated_id`, `product_name`, "
                                  "`path_agent`, `path_category` "
                                  " FROM `<table>` "
                                  "WHERE `<table_column>` LIKE CONCAT('%', :p_value, '%') "
                                  "ORDER BY `<table_column>` ASC";

// The join is made in the WHERE clause, so a product with no row in the searched table is never
// found.
const QString productsByDetailsStatement = "SELECT "
                                           "products.`id`, "
                                           "products.`agent_id`, "
                                           "products.`category_id`, "
                                           "products.`active`, "
                                           "products.`type`, "
                                           "products.`public`, "
                                           "products.`transaction_type`, "
                                           "products.`transaction_executed`, "
                                           "products.`trs_associated_id`, "
                                           "products.`product_name`, "
                                           "products.`path_agent`, "
                                           "products.`path_category` "
                                           "FROM  products, `<table>` "
                                           "WHERE `<table>`.`<table_column>` LIKE CONCAT('%', :p_value, '%') "
                                           "AND   `<table>`.product_id=products.`id` "
                                           "ORDER BY `<table>`.`<table_column>` ASC";

// The text as LIKE reads it literally: its wildcards and LIKE's escape character escaped.
QString Literal(QString text)
{
    // The backslash is doubled first, so the backslashes added before % and _ are not doubled
    // again; e.g. 50%_a\b becomes 50\%\_a\\b. CONCAT then wraps the result in % so it matches
    // anywhere.
    return text.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
}

// The statement for that column; the names come from the fixed lists above.
QString ForColumn(QString statement, const QZSearchColumn &column)
{
    // e.g. the entry {"City (Product Details)", "product_details", "city"} turns the WHERE into
    // `product_details`.`city` LIKE ... and sorts by the same column.
    return statement.replace("<table_column>", column.column).replace("<table>", column.table);
}
}

const QList<QZSearchColumn> &QZSearchStore::Columns(QZSearchEntity entity)
{
    // Products, and any value outside the enum, fall out of the switch to the product list.
    switch (entity) {
    case QZSearchEntity::Agents: return agentColumns;
    case QZSearchEntity::Categories: return categoryColumns;
    case QZSearchEntity::Products: break;
    }
    return productColumns;
}

const QZSearchColumn *QZSearchStore::FindIn(const QList<QZSearchColumn> &list, const QString &table,
                                            const QString &column)
{
    // A linear, case-sensitive match on both table and column; the first entry that matches is
    // returned, and nullptr when none does.
    for (const QZSearchColumn &known : list)
        if (table == QLatin1String(known.table) && column == QLatin1String(known.column))
            return &known;
    return nullptr;
}

void QZSearchStore::Agents(const QZSearchColumn &column, const QString &text,
                           const std::function<void(const QZFoundAgent &)> &take)
{
    // ForEachRow calls the lambda once per row in the statement's order. take receives a reference
    // to a local that is rebuilt for each row, so a caller that keeps a result must copy it.
    QZSql::ForEachRow(ForColumn(agentsStatement, column), {{"p_value", Literal(text)}}, [&](const QZRow &row) {
        QZFoundAgent agent;
        // Every found agent carries valid 1 and tableName 'users'; its ids and path come from the
        // row as stored.
        agent.info.valid = 1;
        agent.info.id = row.Int("id");
        agent.info.parentId = row.Int("parent_id");
        agent.info.active = row.Int("active");
        agent.info.rank = row.Int("rank");
        agent.info.agentPath = row.Text("path");
        agent.info.tableName = "users";
        // The sex and the personal fields go to the found agent itself, beside its info.
        agent.sex = row.Int("sex");
        agent.username = row.Text("username");
        agent.firstname = row.Text("firstname");
        agent.middlename = row.Text("middlename");
        agent.lastname = row.Text("lastname");
        agent.cnp = row.Text("cnp");
        agent.seria = row.Text("seria");
        agent.seriaNumber = row.Text("seria_number");
        agent.socialSecurityNumber = row.Text("social_security_number");
        agent.homephone = row.Text("homephone");
        agent.officephone = row.Text("officephone");
        agent.mobilephone = row.Text("mobilephone");
        agent.email = row.Text("email");
        agent.address = row.Text("address");
        agent.details = row.Text("details");
        agent.borndate = row.Date("borndate");
        agent.creationdate = row.Date("creationdate");
        take(agent);
    });
}

void QZSearchStore::Categories(const QZSearchColumn &column, const QString &text,
                               const std::function<void(const QZFoundCategory &)> &take)
{
    // Same pattern as Agents: the column's text is matched literally anywhere, and each row
    // reaches take in column order.
    QZSql::ForEachRow(ForColumn(categoriesStatement, column), {{"p_value", Literal(text)}}, [&](const QZRow &row) {
        QZFoundCategory category;
        // Every found category carries valid 1 and tableName 'categories'; its path goes to
        // categoryPath.
        category.info.valid = 1;
        category.info.id = row.Int("id");
        category.info.parentId = row.Int("parent_id");
        category.info.active = row.Int("active");
        category.info.categoryPath = row.Text("path");
        category.info.tableName = "categories";
        category.name = row.Text("name");
        category.details = row.Text("details");
        take(category);
    });
}

void QZSearchStore::Products(const QZSearchColumn &column, const QString &text,
                             const std::function<void(const QZFoundProduct &)> &take)
{
    // Only a column of the products table uses productsStatement; any other table goes through the
    // join. The comparison is exact and case-sensitive.
    const bool byProducts = QLatin1String(column.table) == QLatin1String("products");
    const QString statement = ForColumn(byProducts ? productsStatement : productsByDetailsStatement, column);
    // Both statements return the same products columns, so one row reader serves either.
    QZSql::ForEachRow(statement, {{"p_value", Literal(text)}}, [&](const QZRow &row) {
        QZFoundProduct product;
        // valid is 1 as for agents and categories; no tableName is set for a product.
        product.info.valid = 1;
        product.info.id = row.Int("id");
        product.info.agentId = row.Int("agent_id");
        product.info.categoryId = row.Int("category_id");
        product.info.active = row.Int("active");
        product.info.type = row.Int("type");
        product.info.isPublic = row.Int("public");
        // info.executed takes transaction_executed; the agent and category paths come from
        // path_agent and path_category.
        product.info.executed = row.Int("transaction_executed");
        product.info.agentPath = row.Text("path_agent");
        product.info.categoryPath = row.Text("path_category");
        product.productName = row.Text("product_name");
        take(product);
    });
}
