#include "catalogue/QZAgentsStore.h"

#include "foundation/QZSqlUnit.h"

namespace
{
QZAgentRow MakeRow(const QZRow &row)
{
    return {row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Int("rank"), row.Text("username")};
}
}

QList<QZAgentRow> QZAgentsStore::All(bool activeOnly)
{
    return QZSql::Rows<QZAgentRow>("SELECT id, parent_id, path, rank, username FROM users WHERE active>=:p_active "
                                   "ORDER BY username ASC",
                                   {{"p_active", activeOnly ? 1 : 0}}, MakeRow);
}

std::optional<QZAgentRow> QZAgentsStore::Row(int id)
{
    return QZSql::FirstRow<QZAgentRow>("SELECT id, parent_id, path, rank, username FROM users WHERE id=:p_id",
                                              {{"p_id", id}}, MakeRow);
}

std::optional<QZAgentRecord> QZAgentsStore::Record(int id)
{
    return QZSql::FirstRow<QZAgentRecord>(
        "SELECT parent_id, path, rank, username, firstname, middlename, lastname, cnp, seria, seria_number, "
        "social_security_number, borndate, sex, address, homephone, officephone, mobilephone, email, details "
        "FROM users WHERE id=:p_id",
        {{"p_id", id}}, [](const QZRow &row) {
            return QZAgentRecord{row.Int("parent_id"),         row.Text("path"),        row.Int("rank"),
                                 row.Text("username"),         row.Text("firstname"),   row.Text("middlename"),
                                 row.Text("lastname"),         row.Text("cnp"),         row.Text("seria"),
                                 row.Text("seria_number"),     row.Text("social_security_number"),
                                 row.Date("borndate"),         row.Int("sex"),          row.Text("address"),
                                 row.Text("homephone"),        row.Text("officephone"), row.Text("mobilephone"),
                                 row.Text("email"),            row.Text("details")};
        });
}

void QZAgentsStore::Deactivate(int id)
{
    QZSql::Execute("UPDATE users SET active=0 WHERE id=:p_id", {{"p_id", id}});
}
