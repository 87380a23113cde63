#include "transactions/QZReportsTransactionsUnit.h"

#include "foundation/QZDebugUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZReportChainUnit.h"
#include "transactions/QZTransactionsStore.h"

namespace
{
const QString finalizedFields = "SELECT STRAIGHT_JOIN "
                                "`trans_product_details`.`price`    AS tpd_price, "
                                "`trans_product_details`.`currency` AS tpd_currency, "
                                "TRIM(REPLACE(REPLACE( "
                                "CAST(`transactions`.`active` AS CHAR), "
                                "\t\t'0', 'Inactive'), "
                                "\t\t'1', 'Active'))                AS trans_active, "
                                "TRIM(REPLACE(REPLACE(REPLACE(REPLACE( "
                                "CAST(`transactions`.`transaction_type` AS CHAR), "
                                "\t\t'0', 'Sell'), "
                                "\t\t'1', 'Buy'), "
                                "\t\t'2', 'Rent'), "
                                "\t\t'3', 'Rent'))                  AS trans_transaction_type, "
                                "TRIM(REPLACE(REPLACE(CAST(`transactions`.`executed` AS CHAR), "
                                "\t\t'0', 'Not Executed'), "
                                "\t\t'1', 'Executed'))              AS trans_executed, "
                                "`transactions`.`main_prod_name`    AS trans_main_prod_name, "
                                "`transactions`.`second_prod_name`  AS trans_second_prod_name, "
                                "`transactions`.`agent_username`    AS trans_agent_username, "
                                "`transactions`.`details`           AS trans_details, "
                                "`transactions`.`open_date`         AS trans_open_date, "
                                "`transactions`.`finalize_date`     AS trans_finalize_date "
                                "FROM `transactions`, `users` FORCE INDEX (PRIMARY), "
                                "(SELECT DISTINCT `id`, `product_id` FROM `trans_product_details`) AS `copy_key`, "
                                "`trans_product_details` ";
const QString onlyActive = "AND `transactions`.`active`=1 ";
const QString onlyDeactivated = "AND `transactions`.`active`=0 ";
// An agent's path holds his own id and the ids of every agent above him.
const QString userAndSubAgents = "AND `users`.`path` LIKE CONCAT('%/', :p_user_id, '/%') ";
const QString userOnly = "AND `transactions`.`agent_id`=:p_user_id ";
// No key of the archived details begins with product_id: the entries of their primary key (id,
// product_id) are read once, alone, into a table of the statement's own (DISTINCT keeps it one;
// the entries are distinct already) that the server keys by product, where each transaction finds
// its main product's copies, then read by the primary key. The transactions are read first, and
// the rest for each of them by a key, in the order written (STRAIGHT_JOIN), so that no other
// pair's copy is read, nor a key read whole again for each transaction.
const QString finalizedJoinsAndOrder = "AND `transactions`.`agent_id`=`users`.`id` "
                                       "AND `transactions`.`main_id`=`copy_key`.`product_id` "
                                       "AND `trans_product_details`.`id`=`copy_key`.`id` "
                                       "AND `trans_product_details`.`product_id`=`copy_key`.`product_id` "
                                       "ORDER BY "
                                       "`transactions`.`main_prod_name`, "
                                       "`transactions`.`second_prod_name`, "
                                       "`transactions`.`transaction_type`, "
                                       "`transactions`.`agent_username`, "
                                       "`transactions`.`open_date`, "
                                       "`trans_product_details`.`price`, "
                                       "`users`.`rank` "
                                       " ASC, "
                                       "`transactions`.`active`, "
                                       "`users`.`active` "
                                       " DESC ";

QString StateFilter(bool activated, bool deactivated)
{
    if (activated && deactivated)
        return QString();
    return activated || !deactivated ? onlyActive : onlyDeactivated;
}
}

void QZReportsTransactions::FinalizedTransactions(bool activated, bool deactivated, bool subAgents)
{
    QZGuard::RunVoid("QZReportsTransactions::FinalizedTransactions", [=] {
        // Only pairs finalized whole: one whose finalization stopped is not reported as finalized.
        const QZReportStatement statement{finalizedFields + "WHERE " + QZTransactionsStore::finalizedWhole + " "
                                              + StateFilter(activated, deactivated)
                                              + (subAgents ? userAndSubAgents : userOnly) + finalizedJoinsAndOrder,
                                          {{"p_user_id", mainConfig->currentUserId}}};
        QZReportChain::Run("ReportsTransactions.rav", "FinalizedTransReport", [&statement] { return statement; },
                           [](int rows) { dbg->DbgOut(rows); });
    });
}
