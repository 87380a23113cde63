/*
 * Holds the SQL of table users: each method is one statement through QZSql, and failures raise.
 * Agents form a tree whose path column holds ids as slash-separated segments, so subtree queries
 * match '%/<id>/%'. Add inserts with an empty path and SetPath fills it in later. All and
 * NameExists skip pathless rows, and DeletePathless removes those that a stopped add left.
 * Passwords go through the server's SHA1.
 */
#include "catalogue/QZAgentsStore.h"

#include "foundation/QZSqlUnit.h"

// Person binds each column as p_<column>; the INSERT in Add and the UPDATE in Update name the same
// placeholders, so a column added here must be added there too.
const QStringList QZAgentsStore::personColumns = {
    "username", "firstname", "middlename",  "lastname",    "cnp",         "seria", "seria_number",
    "social_security_number", "borndate",   "sex",         "address",     "homephone", "officephone",
    "mobilephone", "email", "details"};

namespace
{
// Columns are read by name, so the SELECT lists of All and Row must each hold all six.
QZAgentRow MakeRow(const QZRow &row)
{
    return {row.Int("id"), row.Int("parent_id"), row.Text("path"), row.Int("rank"), row.Text("username"),
            row.Int("active")};
}

// The person's values bound by column.
QZValues Person(const QVariantHash &person)
{
    // A column missing from the hash is bound as a default-constructed QVariant.
    QZValues values;
    for (const QString &column : QZAgentsStore::personColumns)
        values.append({"p_" + column, person.value(column)});
    return values;
}

// The Administrators of the agent's subtree without himself: his id is a whole segment of their path.
const QString administratorsBelow = "rank=0 AND id<>:p_id1 AND path LIKE CONCAT('%/', :p_id2, '/%')";
// The agents of :p_top's subtree, himself included.
const QString ofSubtree = "path LIKE CONCAT('%/', :p_top, '/%')";
}

QList<QZAgentRow> QZAgentsStore::All(bool activeOnly)
{
    // Example: activeOnly true binds 1, leaving only active rows; false binds 0, which keeps both
    // states.
    return QZSql::Rows<QZAgentRow>("SELECT id, parent_id, path, rank, username, active FROM users WHERE active>=:p_active "
                                   "AND path<>'' ORDER BY username ASC",
                                   {{"p_active", activeOnly ? 1 : 0}}, MakeRow);
}

std::optional<QZAgentRow> QZAgentsStore::Row(int id, TADOConnection *connection)
{
    return QZSql::FirstRow<QZAgentRow>("SELECT id, parent_id, path, rank, username, active FROM users WHERE id=:p_id",
                                              {{"p_id", id}}, MakeRow, connection);
}

std::optional<QZAgentRecord> QZAgentsStore::Record(int id)
{
    return QZSql::FirstRow<QZAgentRecord>(
        "SELECT parent_id, path, rank, username, firstname, middlename, lastname, cnp, seria, seria_number, "
        "social_security_number, borndate, sex, address, homephone, officephone, mobilephone, email, details "
        "FROM users WHERE id=:p_id",
        {{"p_id", id}}, [](const QZRow &row) {
            // borndate is read as a date and sex as an int, the rest as text, under the names of
            // personColumns.
            return QZAgentRecord{row.Int("parent_id"), row.Text("path"), row.Int("rank"),
                                 {{"username", row.Text("username")},
                                  {"firstname", row.Text("firstname")},
                                  {"middlename", row.Text("middlename")},
                                  {"lastname", row.Text("lastname")},
                                  {"cnp", row.Text("cnp")},
                                  {"seria", row.Text("seria")},
                                  {"seria_number", row.Text("seria_number")},
                                  {"social_security_number", row.Text("social_security_number")},
                                  {"borndate", row.Date("borndate")},
                                  {"sex", row.Int("sex")},
                                  {"address", row.Text("address")},
                                  {"homephone", row.Text("homephone")},
                                  {"officephone", row.Text("officephone")},
                                  {"mobilephone", row.Text("mobilephone")},
                                  {"email", row.Text("email")},
                                  {"details", row.Text("details")}}};
        });
}

bool QZAgentsStore::IsActive(int id)
{
    // With no row the optional is empty and the result is false, the same as for an inactive
    // agent.
    const auto active = QZSql::FirstRow<int>("SELECT active FROM users WHERE id=:p_id", {{"p_id", id}},
                                             [](const QZRow &row) { return row.Int("active"); });
    return active == 1;
}

bool QZAgentsStore::NameExists(const QString &name, int exceptId)
{
    // exceptId removes the renamed agent's own row from the count, so keeping his current name is
    // no clash.
    const auto count = QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM users WHERE username=:p_username AND id<>:p_id "
                                            "AND path<>''",
                                            {{"p_username", name}, {"p_id", exceptId}},
                                            [](const QZRow &row) { return row.Int("num"); });
    return count.value_or(0) > 0;
}

int QZAgentsStore::Add(int parentId, int rank, const QString &password, const QVariantHash &person)
{
    // The new row is active (1) with path ''. The insert id is narrowed to int.
    return int(QZSql::Execute("INSERT INTO users(parent_id, rank, username, password, firstname, middlename, lastname, "
                              "cnp, seria, seria_number, social_security_number, borndate, sex, address, homephone, "
                              "officephone, mobilephone, email, details, active, path) VALUES (:p_parent_id, :p_rank, "
                              ":p_username, SHA1(:p_password), :p_firstname, :p_middlename, :p_lastname, :p_cnp, "
                              ":p_seria, :p_seria_number, :p_social_security_number, :p_borndate, :p_sex, :p_address, "
                              ":p_homephone, :p_officephone, :p_mobilephone, :p_email, :p_details, 1, '')",
                              QZValues{{"p_parent_id", parentId}, {"p_rank", rank}, {"p_password", password}}
                                  + Person(person))
                   .insertId);
}

void QZAgentsStore::SetPath(int id, const QString &path)
{
    QZSql::Execute("UPDATE users SET path=:p_path WHERE id=:p_id", {{"p_path", path}, {"p_id", id}});
}

void QZAgentsStore::DeletePathless()
{
    // Removes every pathless row in the table, whoever's add left it.
    QZSql::Execute("DELETE FROM users WHERE path=''", {});
}

void QZAgentsStore::SetParent(int id, int parentId)
{
    QZSql::Execute("UPDATE users SET parent_id=:p_parent_id WHERE id=:p_id", {{"p_parent_id", parentId}, {"p_id", id}});
}

void QZAgentsStore::AdoptChildren(int fromId, int toId)
{
    // Only the direct children move; their paths are not touched here.
    QZSql::Execute("UPDATE users SET parent_id=:p_parent_id1 WHERE parent_id=:p_parent_id2",
                   {{"p_parent_id1", toId}, {"p_parent_id2", fromId}});
}

void QZAgentsStore::Delete(int id)
{
    QZSql::Execute("DELETE FROM users WHERE id=:p_id", {{"p_id", id}});
}

void QZAgentsStore::Update(int id, int rank, const QVariantHash &person)
{
    QZSql::Execute("UPDATE users SET rank=:p_rank, username=:p_username, firstname=:p_firstname, "
                   "middlename=:p_middlename, lastname=:p_lastname, cnp=:p_cnp, seria=:p_seria, "
                   "seria_number=:p_seria_number, social_security_number=:p_social_security_number, "
                   "borndate=:p_borndate, sex=:p_sex, address=:p_address, homephone=:p_homephone, "
                   "officephone=:p_officephone, mobilephone=:p_mobilephone, email=:p_email, details=:p_details "
                   "WHERE id=:p_id",
                   QZValues{{"p_rank", rank}, {"p_id", id}} + Person(person));
}

void QZAgentsStore::SetPassword(int id, const QString &password)
{
    // The plain password is only bound; the column stores the result of SHA1.
    QZSql::Execute("UPDATE users SET password=SHA1(:p_password) WHERE id=:p_id", {{"p_password", password}, {"p_id", id}});
}

void QZAgentsStore::SetActive(int id, bool active)
{
    QZSql::Execute("UPDATE users SET active=:p_active WHERE id=:p_id", {{"p_active", active ? 1 : 0}, {"p_id", id}});
}

void QZAgentsStore::DeactivateSubtree(int id)
{
    // ORDER BY LENGTH(path) DESC updates deeper rows first. Example for id 5: '/1/5/9/' is updated
    // before '/1/5/', his own row.
    QZSql::Execute("UPDATE users SET active=0 WHERE path LIKE CONCAT('%/', :p_user_id, '/%') ORDER BY LENGTH(path) DESC",
                   {{"p_user_id", id}});
}

QList<int> QZAgentsStore::AdministratorsBelow(int id)
{
    // The id is bound twice, as p_id1 and p_id2, because the condition names it in two places.
    return QZSql::Rows<int>("SELECT id FROM users WHERE " + administratorsBelow, {{"p_id1", id}, {"p_id2", id}},
                            [](const QZRow &row) { return row.Int("id"); });
}

void QZAgentsStore::DemoteAdministratorsBelow(int id)
{
    // Rank 1 is User. The condition is the one AdministratorsBelow reads with, so under the same
    // locks the ids read there are the rows demoted here.
    QZSql::Execute("UPDATE users SET rank=1 WHERE " + administratorsBelow, {{"p_id1", id}, {"p_id2", id}});
}

void QZAgentsStore::RenameInTransactions(int id, const QString &username)
{
    QZSql::Execute("UPDATE transactions SET agent_username=:p_agent_username WHERE agent_id=:p_agent_id",
                   {{"p_agent_username", username}, {"p_agent_id", id}});
}

QList<QPair<int, int>> QZAgentsStore::Subtree(int id)
{
    // ORDER BY path ASC puts a parent before his children, because a parent's path is a prefix of
    // theirs.
    return QZSql::Rows<QPair<int, int>>(
        "SELECT id, active FROM users WHERE " + ofSubtree + " ORDER BY path ASC", {{"p_top", id}},
        [](const QZRow &row) { return QPair<int, int>(row.Int("id"), row.Int("active")); });
}

std::optional<bool> QZAgentsStore::InSubtree(int agentId, int id)
{
    // Evaluates the subtree condition on the agent's own row as a column; if no row has p_id, the
    // optional is empty.
    return QZSql::FirstRow<bool>("SELECT " + ofSubtree + " AS below FROM users WHERE id=:p_id",
                                 {{"p_top", id}, {"p_id", agentId}},
                                 [](const QZRow &row) { return row.Int("below") == 1; });
}
