/*
 * Builds the SQL and the bound values of each printed report and hands them, with the report's
 * name, to QZReportChain::Print, together with the project file and a launcher name prefixed by
 * the namespace. Agent and category reports glue fixed fragments: a field list, an optional WHERE
 * and an ORDER BY. The product report chooses, when its statement is built, between the live
 * tables joined to products and the archived copies. For the archived copies, the header values
 * are read from the transactions table through the shared db->query and bound as texts. Register
 * puts the four launchers that take no argument into reportLaunchers.
 */
#include "records/QZReportsDomusterraUnit.h"

#include "catalogue/QZArchiveCopies.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZReportChainUnit.h"
#include "foundation/QZReportLaunchersUnit.h"

namespace
{
const QString projectFile = "ReportsDomusterra.rav";

// Coded columns become words inside the query: the number is cast to text and each digit replaced,
// so a rank of 0 becomes 'Administrator' and 1 becomes 'User'.
const QString agentFields =
    "SELECT `users`.`username`               AS u_username, `users`.`firstname`              AS u_firstname, "
    "`users`.`middlename`             AS u_middlename, `users`.`lastname`               AS u_lastname, "
    "`users`.`cnp`                    AS u_cnp, `users`.`seria`                  AS u_seria, "
    "`users`.`seria_number`           AS u_seria_number, "
    "`users`.`social_security_number` AS u_social_security_number, "
    "`users`.`homephone`              AS u_homephone, `users`.`officephone`            AS u_officephone, "
    "`users`.`mobilephone`            AS u_mobilephone, `users`.`email`                  AS u_email, "
    "`users`.`borndate`               AS u_borndate, `users`.`creationdate`           AS u_creationdate, "
    "`users`.`address`                AS u_address, `users`.`details`                AS u_details, "
    "TRIM(REPLACE(REPLACE(CAST(`users`.`active` AS CHAR), '0', 'Inactive'),      '1', 'Active')) AS u_active, "
    "TRIM(REPLACE(REPLACE(CAST(`users`.`rank`   AS CHAR), '0', 'Administrator'), '1', 'User'))   AS u_rank, "
    "TRIM(REPLACE(REPLACE(CAST(`users`.`sex`    AS CHAR), '0', 'Female'),        '1', "
    "'Male'))   AS u_sex FROM `users` ";
const QString agentSmallFields =
    "SELECT `users`.`username`   AS u_username, `users`.`firstname`  AS u_firstname, "
    "`users`.`middlename` AS u_middlename, `users`.`lastname`   AS u_lastname,`users`.`email`      AS u_email, "
    "TRIM(REPLACE(REPLACE(CAST(`users`.`rank` AS CHAR), '1', 'User'), '0', "
    "'Administrator')) AS u_rank FROM `users` ";
// :p_user_id is bound to the agent's id by AgReport, and to the logged-in user by the subtree
// reports.
const QString oneAgent = "WHERE `users`.`id`=:p_user_id ";
// The user himself and every agent below him: his id stands in their paths.
const QString agentSubtree = "WHERE `users`.`path` LIKE CONCAT('%/', :p_user_id, '/%') ";
const QString agentOrder =
    "ORDER BY `users`.`rank`, `users`.`username`, `users`.`firstname`, `users`.`middlename`, `users`.`lastname`, "
    "`users`.`email` ASC";

const QString categoryFields =
    "SELECT TRIM(REPLACE(REPLACE(CAST(`categories`.`active` AS CHAR), '0', 'Inactive'), '1', "
    "'Active')) AS c_active, `categories`.`name`    AS c_name, "
    "`categories`.`details` AS c_details FROM `categories` ";
const QString oneCategory = "WHERE `categories`.`id`=:p_cat_id ";
const QString categoryOrder = "ORDER BY `categories`.`name`, `categories`.`active` ASC";
const QString categorySmall =
    "SELECT `categories`.`name` AS c_name, TRIM(REPLACE(REPLACE(CAST(`categories`.`active` AS CHAR), '0', "
    "'Inactive'), '1', 'Active')) AS c_active FROM `categories` ORDER BY `categories`.`name`, "
    "`categories`.`active` ASC";

// Ends with a comma because DetailsFields continues the column list. The type and transaction_type
// codes become their names here, e.g. transaction_type 0 gives 'None' and 1 gives 'Sell'.
const QString liveProductHeader =
    "SELECT `products`.`product_name` AS p_product_name, TRIM(REPLACE(REPLACE(CAST(`products`.`active` AS CHAR), "
    "'0', 'Inactive'),   '1', 'Active')) AS p_active, TRIM(REPLACE(REPLACE(CAST(`products`.`public` AS CHAR), '0', "
    "'Not Public'), '1', 'Public')) AS p_public, TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CAST(`products`.`type` AS "
    "CHAR), '0', 'Seller'), '1', 'Buyer'), '2', 'Offer for Rent'), '3', 'Ask to Rent')) AS p_type, "
    "TRIM(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CAST(`products`.`transaction_type` AS CHAR), '0', 'None'), '1', "
    "'Sell'), '2', 'Buy'), '3', 'Offer for Rent'), '4', 'Ask to Rent')) AS p_transaction_type, ";
// The archived header's five values travel as bound texts. A bare parameter as a column has no
// length the client can size its buffer by: each is cast to the 64 characters of a product name.
const QString archivedProductHeader =
    "SELECT CAST(:h_product_name AS CHAR(64)) AS p_product_name, CAST(:h_active AS CHAR(64)) AS p_active, "
    "CAST(:h_public AS CHAR(64)) AS p_public, CAST(:h_type AS CHAR(64)) AS p_type, "
    "CAST(:h_transaction_type AS CHAR(64)) AS p_transaction_type, ";
// %1 the details table, %2 the owner table.
const QString productDetailsFields =
    "%1.`country`           AS pd_country, %1.`state`             AS pd_state, "
    "%1.`city`              AS pd_city,%1.`district`          AS pd_district,"
    "%1.`street_name`       AS pd_street_name, %1.`street_number`     AS pd_street_number, "
    "%1.`total_surface`     AS pd_total_surface, %1.`level_surface`     AS pd_level_surface, "
    "%1.`surface_unit`      AS pd_surface_unit, %1.`levels_number`     AS pd_levels_number, "
    "%1.`sublevels_number`  AS pd_sublevels_number, %1.`block_number`      AS pd_block_number, "
    "%1.`apartment_number`  AS pd_apartment_number, %1.`apartment_level`   AS pd_apartment_level, "
    "%1.`address_details`   AS pd_address_details, %1.`rooms_number`      AS pd_rooms_number, "
    "%1.`bathrooms_number`  AS pd_bathrooms_number, %1.`rent_period_start` AS pd_rent_period_start, "
    "%1.`rent_period_end`   AS pd_rent_period_end, %1.`rent_type`         AS pd_rent_type, "
    "%1.`price`             AS pd_price, %1.`currency`          AS pd_currency, "
    "%1.`details`           AS pd_details, %2.`firstname`              AS od_firstname, "
    "%2.`middlename`             AS od_middlename, %2.`lastname`               AS od_lastname, "
    "%2.`cnp`                    AS od_cnp, %2.`seria`                  AS od_seria, "
    "%2.`seria_number`           AS od_seria_number, %2.`social_security_number` AS od_social_security_number, "
    "%2.`country`                AS od_country, %2.`state`                  AS od_state, "
    "%2.`city`                   AS od_city, %2.`district`               AS od_district, "
    "%2.`street_name`            AS od_street_name, %2.`street_number`          AS od_street_number, "
    "%2.`apartment_number`       AS od_apartment_number, %2.`block_number`           AS od_block_number, "
    "%2.`address_details`        AS od_address_details, %2.`homephone`              AS od_homephone, "
    "%2.`officephone`            AS od_officephone, %2.`mobilephone`            AS od_mobilephone, "
    "%2.`email`                  AS od_email, %2.`details`                AS od_details ";
// The LEFT JOINs keep the product's row even when it has no details or owner row; those columns
// then come out NULL.
const QString liveProductFrom =
    "FROM `products` LEFT JOIN `product_details` ON `product_details`.`product_id`=`products`.`id` LEFT JOIN "
    "`owner_details` ON `owner_details`.`product_id`=`products`.`id` WHERE `products`.`id`=:p_product_id ORDER BY "
    "`products`.`product_name`, `products`.`active`, `products`.`public`, `products`.`type`, "
    "`products`.`transaction_type` ASC";

// The archived copies of the product's details and owner, their values appended to values.
QString ArchivedProductFrom(int productId, QZValues &values)
{
    // The owner comes first: its condition becomes the JOIN's ON clause, and its values enter
    // values ahead of those of the details condition, which becomes the WHERE.
    const QString owner = QZArchiveCopies::OfProduct("trans_owner_details", productId, values);
    const QString details = QZArchiveCopies::OfProduct("trans_product_details", productId, values);
    // The ORDER BY names the header's aliases, since the archived header columns are bound texts
    // rather than table columns.
    return "FROM trans_product_details LEFT JOIN trans_owner_details ON " + owner + " WHERE " + details
           + " ORDER BY p_product_name, p_active, p_type, p_transaction_type ASC";
}

const QString transactionHeader =
    "SELECT `id`, `active`, `main_id`, `second_id`, `main_cat_id`, `second_cat_id`, `agent_id`, `transaction_type`, "
    "`executed`, `main_prod_name`, `second_prod_name`, `details`, `open_date`, `finalize_date` FROM `transactions` ";

// The tables of a product's details and owner: the live pair or the archived one, never a
// name from elsewhere.
struct ProductTables
{
    const char *details;
    const char *owner;
};
const ProductTables liveTables{"product_details", "owner_details"};
const ProductTables archivedTables{"trans_product_details", "trans_owner_details"};

QString DetailsFields(const ProductTables &tables)
{
    // QString::arg fills %1 and %2 in one pass; e.g. liveTables gives product_details.`country` AS
    // pd_country and owner_details.`firstname` AS od_firstname.
    return productDetailsFields.arg(tables.details, tables.owner);
}

// The five header values of an archived product, from the first transaction that holds it.
QList<QPair<QString, QVariant>> ArchivedHeader(int productId, bool isMain)
{
    QString name, active, isPublic, type, transaction;
    // db->query is the database object's shared query: its text is cleared before use, and it is
    // closed again before the function returns.
    TADOQuery *query = db->query;
    query->SQL->Clear();
    query->SQL->Add(transactionHeader + (isMain ? "WHERE `main_id`=:p_id" : "WHERE `second_id`=:p_id"));
    query->Parameters->ParamByName("p_id")->Value = productId;
    query->Open();
    // When no transaction holds the product, the five values stay empty strings and are still
    // bound.
    if (db->DSRecordCount() > 0) {
        // Only the first row read counts, and the statement has no ORDER BY to pick it.
        db->DSFirst();
        name = db->DSGetString(isMain ? "main_prod_name" : "second_prod_name");
        // Any positive active value reads as 'Active', and zero or a negative one as 'Inactive';
        // the archived header always says 'Not Public'.
        active = db->DSGetInteger("active") > 0 ? "Active" : "Inactive";
        isPublic = "Not Public";
        // The stored type is that of the transaction's main product.
        const QString mainType = isMain ? "Seller" : "Buyer";
        const QString rentType = isMain ? "Offer for Rent" : "Ask to Rent";
        // Codes 0 and 1 give the sale type, and 2 and 3 the rent type. For example, code 2 for the
        // second product gives transaction 'Offer for Rent' and type 'Ask to Rent'. Any other code
        // leaves both empty.
        switch (db->DSGetInteger("transaction_type")) {
        case 0: transaction = "Sell"; type = mainType; break;
        case 1: transaction = "Buy"; type = mainType; break;
        case 2: transaction = "Offer for Rent"; type = rentType; break;
        case 3: transaction = "Ask to Rent"; type = rentType; break;
        default: break;
        }
    }
    query->Close();
    return {{"h_product_name", name}, {"h_active", active}, {"h_public", isPublic}, {"h_type", type},
            {"h_transaction_type", transaction}};
}

void Print(const char *launcher, const QString &reportName, const std::function<QZReportStatement()> &statement)
{
    // The launcher name becomes e.g. 'QZReportsDomusterra::AgReport'.
    QZReportChain::Print(QString("QZReportsDomusterra::") + launcher, projectFile, reportName, statement);
}

void Print(const char *launcher, const QString &reportName, const QZReportStatement &statement)
{
    // The fixed statement is captured by copy, so the lambda holds its own statement and returns
    // it each time it is called.
    Print(launcher, reportName, [statement] { return statement; });
}
}

void QZReportsDomusterra::AgReport(int agentId)
{
    Print("AgReport", "AgDetailsReport", {agentFields + oneAgent + agentOrder, {{"p_user_id", agentId}}});
}

void QZReportsDomusterra::AgSmallReport()
{
    // The subtree is that of the logged-in user, read from mainConfig when the report is launched.
    Print("AgSmallReport", "AgSmallReport",
          {agentSmallFields + agentSubtree + agentOrder, {{"p_user_id", mainConfig->currentUserId}}});
}

void QZReportsDomusterra::AgDetailsReport()
{
    Print("AgDetailsReport", "AgDetailsReport",
          {agentFields + agentSubtree + agentOrder, {{"p_user_id", mainConfig->currentUserId}}});
}

void QZReportsDomusterra::CatReport(int categoryId)
{
    Print("CatReport", "CatDetailsReport", {categoryFields + oneCategory + categoryOrder, {{"p_cat_id", categoryId}}});
}

void QZReportsDomusterra::CatSmallReport()
{
    // No parameters: every category, in name order.
    Print("CatSmallReport", "CatSmallReport", {categorySmall, {}});
}

void QZReportsDomusterra::CatDetailsReport()
{
    Print("CatDetailsReport", "CatDetailsReport", {categoryFields + categoryOrder, {}});
}

void QZReportsDomusterra::ProdReport(int productId, bool isMain, int source)
{
    // The lambda captures productId, isMain and source by value; the choice of tables and any read
    // of the transactions table happen only when it is called.
    Print("ProdReport", "ProdDetailsReport", [=] {
        if (source == 0)
            return QZReportStatement{liveProductHeader + DetailsFields(liveTables) + liveProductFrom,
                                     {{"p_product_id", productId}}};
        if (source != 1)
            throw Exception("There is no product source " + QString::number(source) + ".");
        // The header's values come first in the list; ArchivedProductFrom then appends the values
        // of the copy conditions to the same list while the SQL is assembled.
        QZReportStatement statement{{}, ArchivedHeader(productId, isMain)};
        statement.sql = archivedProductHeader + DetailsFields(archivedTables)
                        + ArchivedProductFrom(productId, statement.values);
        return statement;
    });
}

void QZReportsDomusterra::Register()
{
    // Only the four reports without an argument are installed here; AgReport, CatReport and
    // ProdReport are reached through the records services.
    reportLaunchers.AgSmallReport = AgSmallReport;
    reportLaunchers.AgDetailsReport = AgDetailsReport;
    reportLaunchers.CatSmallReport = CatSmallReport;
    reportLaunchers.CatDetailsReport = CatDetailsReport;
}
