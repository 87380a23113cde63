/*
 * Builds and runs the statements on table contacts from two fixed column lists. columns, the
 * twenty searchable person columns, sets the select list, the sort order and the read aliases;
 * written, the columns a contact form reads and writes, sets the column lists of Row, Insert and
 * Update. List and ListAll put a SELECT together from SelectList, Filter and OrderBy, bind values
 * with Bound, and pass each row to Read, which builds a QZContact from it. SetActive and Delete
 * match on the owner and on the current active flag, and each returns the number of rows matched.
 */
#include "records/QZContactsStore.h"

#include "catalogue/QZParentsUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZSqlUnit.h"

namespace
{
// The order here is the select order, the sort order of OrderBy and the index that Aliases and
// Read share. A column name from this list is pasted into the statement text by SelectList,
// OrderBy and Filter, so it must stay a plain identifier.
const QList<QZSearchColumn> columns{
    {"First Name", "contacts", "firstname"},
    {"Middle Name", "contacts", "middlename"},
    {"Last Name", "contacts", "lastname"},
    {"Country", "contacts", "country"},
    {"State", "contacts", "state"},
    {"City", "contacts", "city"},
    {"District", "contacts", "district"},
    {"Street Name", "contacts", "street_name"},
    {"Street Number", "contacts", "street_number"},
    {"Apartment Number", "contacts", "apartment_number"},
    {"Block Number", "contacts", "block_number"},
    {"Address Details", "contacts", "address_details"},
    {"CNP(Personal Numerical Code)", "contacts", "cnp"},
    {"Seria", "contacts", "seria"},
    {"Seria Number", "contacts", "seria_number"},
    {"Social Security Number", "contacts", "social_security_number"},
    {"Home Phone", "contacts", "homephone"},
    {"Office Phone", "contacts", "officephone"},
    {"Mobile Phone", "contacts", "mobilephone"},
    {"E-Mail", "contacts", "email"},
};

// The columns written besides the owner and the flags, in the order of the statements.
const QList<const char *> written{"firstname", "middlename", "lastname", "cnp", "seria", "seria_number",
                                  "social_security_number", "country", "state", "city", "district",
                                  "street_name", "street_number", "apartment_number", "block_number",
                                  "address_details", "homephone", "officephone", "mobilephone", "email",
                                  "details"};

// Each column is aliased as "c_" and its name (firstname AS c_firstname), the names Read and
// Aliases look up; the id and flags come first, and details only for ListAll.
QString SelectList(bool withDetails)
{
    QStringList items{"contacts.id AS c_id", "contacts.active AS c_active", "contacts.public AS c_public"};
    for (const QZSearchColumn &column : columns)
        items << QString("contacts.%1 AS c_%1").arg(column.column);
    if (withDetails)
        items << "contacts.details AS c_details";
    return items.join(", ");
}

// The same columns without aliases, in the order of columns, so a list sorts by first name, then
// middle name, and so on.
QString OrderBy(bool withDetails)
{
    QStringList items;
    for (const QZSearchColumn &column : columns)
        items << QString("contacts.%1").arg(column.column);
    if (withDetails)
        items << "contacts.details";
    return items.join(",");
}

// The filter on the column, when there is a text; a text without a known column matches nothing.
QString Filter(const QZSearchColumn *column, const QString &text)
{
    // No text adds no condition, so every contact of the agent (and of the activity, in List) is
    // read.
    if (text.isEmpty())
        return QString();
    if (!column)
        return "AND FALSE ";
    // The text is bound as p_value and wrapped in % on the server, so "ann" matches "Joanna"; only
    // the column name, in backticks, enters the text.
    return QString("AND contacts.`%1` LIKE CONCAT('%', :p_value, '%') ").arg(column->column);
}

// "c_" and the column, by the index in columns. A read looks a field up by the name's address,
// so each name lives as long as the program.
const QList<QByteArray> &Aliases()
{
    // Built once on the first call and kept in a static, so every address handed out stays valid.
    static const QList<QByteArray> aliases = [] {
        QList<QByteArray> names;
        for (const QZSearchColumn &column : columns)
            names << QByteArray("c_") + column.column;
        return names;
    }();
    return aliases;
}

// The values of a statement with Filter(column, text).
QZValues Bound(int agentId, const QZSearchColumn *column, const QString &text)
{
    // p_value is added under the same condition (a column and a non-empty text) under which Filter
    // writes :p_value, so the statement and its values agree.
    QZValues values{{"p_agent_id", agentId}};
    if (column && !text.isEmpty())
        values.append({"p_value", text});
    return values;
}

void Read(const QString &sql, const QZValues &values, bool withDetails,
          const std::function<void(const QZContact &)> &take)
{
    // Each row becomes a fresh QZContact handed to take before the next row is read, so nothing is
    // collected here.
    QZSql::ForEachRow(sql, values, [&](const QZRow &row) {
        QZContact contact;
        contact.id = row.Int("c_id");
        contact.active = row.Int("c_active");
        contact.isPublic = row.Int("c_public");
        // The text is keyed by the plain column ("firstname") but read through its alias
        // ("c_firstname") at the same index.
        for (qsizetype index = 0; index < columns.size(); ++index)
            contact.texts.insert(columns.at(index).column, row.Text(Aliases().at(index).constData()));
        if (withDetails)
            contact.texts.insert("details", row.Text("c_details"));
        take(contact);
    });
}

QZValues Written(const QVariantHash &values)
{
    // A key missing from values gives 0 for public and an empty text for a column, never an
    // unbound parameter.
    QZValues bound{{"p_public", values.value("public").toInt()}};
    for (const char *column : written)
        bound.append({QString("p_") + column, values.value(column).toString()});
    return bound;
}
}

const QList<QZSearchColumn> &QZContactsStore::Columns()
{
    return columns;
}

void QZContactsStore::List(int agentId, bool active, const QZSearchColumn *column, const QString &text,
                           const std::function<void(const QZContact &)> &take)
{
    // The activity goes in as the literal 1 or 0; the agent and the filter text are bound.
    const QString sql = "SELECT " + SelectList(false) + " FROM contacts WHERE contacts.active="
                        + (active ? "1" : "0") + " AND contacts.agent_id=:p_agent_id " + Filter(column, text)
                        + "ORDER BY " + OrderBy(false) + " ASC";
    Read(sql, Bound(agentId, column, text), false, take);
}

void QZContactsStore::ListAll(int agentId, const QZSearchColumn *column, const QString &text,
                              const std::function<void(const QZContact &)> &take)
{
    // No activity condition; active DESC puts the 1 rows before the 0 rows.
    const QString sql = "SELECT " + SelectList(true) + " FROM contacts WHERE contacts.agent_id=:p_agent_id "
                        + Filter(column, text) + "ORDER BY contacts.active DESC, " + OrderBy(true) + " ASC";
    Read(sql, Bound(agentId, column, text), true, take);
}

std::optional<QVariantHash> QZContactsStore::Row(int id)
{
    // Built once; the WHERE is on the id alone, so any agent's contact is returned.
    static const QString sql = "SELECT id, public, " + QStringList(written.begin(), written.end()).join(", ")
                               + " FROM contacts WHERE id=:p_id";
    return QZSql::FirstRow<QVariantHash>(sql, {{"p_id", id}}, [](const QZRow &row) {
        QVariantHash values{{"public", row.Int("public")}};
        for (const char *column : written)
            values.insert(column, row.Text(column));
        return values;
    });
}

void QZContactsStore::Insert(int agentId, const QString &agentName, const QVariantHash &values)
{
    // The columns and their :p_ placeholders are built in the order of written, the same order
    // Written binds.
    QStringList names, parameters;
    for (const char *column : written) {
        names << column;
        parameters << QString(":p_") + column;
    }
    static const QString sql = "INSERT INTO contacts(agent_id, active, public, " + names.join(", ")
                               + ") VALUES(:p_agent_id, 1, :p_public, " + parameters.join(", ") + ")";
    QZValues bound = Written(values);
    bound.append({"p_agent_id", agentId});
    // Both tables are locked before QZParents::Agent looks at the agent, so the agent cannot
    // change between that look and the INSERT; a refused agent raises before Execute.
    const QZTableLocks locks({"contacts", "users"});
    QZParents::Agent(agentId, agentName, true);
    QZSql::Execute(sql, bound);
}

int QZContactsStore::Update(int id, int agentId, const QVariantHash &values)
{
    QStringList assignments{"public=:p_public"};
    for (const char *column : written)
        assignments << QString("%1=:p_%1").arg(column);
    // The agent condition makes a contact of another agent match nothing, so the caller gets 0.
    static const QString sql = "UPDATE contacts SET " + assignments.join(", ")
                               + " WHERE id=:p_id AND agent_id=:p_agent_id";
    QZValues bound = Written(values);
    bound.append({"p_id", id});
    bound.append({"p_agent_id", agentId});
    return QZSql::Execute(sql, bound).rowsMatched;
}

int QZContactsStore::SetActive(int id, int agentId, bool active)
{
    // p_was is the opposite of the target: activating matches only a row now at 0, so a repeat or
    // another user's change gives 0.
    return QZSql::Execute("UPDATE contacts SET active=:p_active WHERE id=:p_id AND agent_id=:p_agent_id AND "
                          "active=:p_was",
                          {{"p_active", active ? 1 : 0},
                           {"p_id", id},
                           {"p_agent_id", agentId},
                           {"p_was", active ? 0 : 1}})
        .rowsMatched;
}

int QZContactsStore::Delete(int id, int agentId)
{
    // The active=0 condition lets only a deactivated contact be deleted.
    return QZSql::Execute("DELETE FROM contacts WHERE id=:p_id AND agent_id=:p_agent_id AND active=0",
                          {{"p_id", id}, {"p_agent_id", agentId}})
        .rowsMatched;
}
