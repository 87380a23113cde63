/*
 * Runs each statement on the equations table through the shared SQL helpers. Every value is bound
 * as a named parameter and never pasted into the text. Rows are mapped to list entries, editor
 * texts or a count.
 */
#include "calculator/QZEquationsStore.h"

#include "foundation/QZSqlUnit.h"

QList<QZEquationEntry> QZEquationsStore::List()
{
    // Sorted by name ascending, so the list comes back in alphabetical order.
    return QZSql::Rows<QZEquationEntry>("SELECT id, name FROM equations ORDER BY name ASC", {},
                                        [](const QZRow &row) { return QZEquationEntry{row.Int("id"), row.Text("name")}; });
}

std::optional<QString> QZEquationsStore::Equation(int id)
{
    return QZSql::FirstRow<QString>("SELECT equation FROM equations WHERE id=:p_id", {{"p_id", id}},
                                    [](const QZRow &row) { return row.Text("equation"); });
}

std::optional<QZEquationTexts> QZEquationsStore::Texts(int id)
{
    return QZSql::FirstRow<QZEquationTexts>(
        "SELECT name, equation FROM equations WHERE id=:p_id", {{"p_id", id}},
        [](const QZRow &row) { return QZEquationTexts{row.Text("name"), row.Text("equation")}; });
}

int QZEquationsStore::CountNamed(const QString &name, int exceptId)
{
    // An editor checks for a name clash by passing its own id: renaming equation 7 to "Tax" counts
    // only other rows named "Tax", and a result above 0 is a clash. With the default 0 every row
    // of that name counts. If no row is read, value_or gives 0.
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM equations WHERE name=:p_name AND id<>:p_id",
                                {{"p_name", name}, {"p_id", exceptId}},
                                [](const QZRow &row) { return row.Int("num"); })
        .value_or(0);
}

void QZEquationsStore::Insert(bool cyclic, const QString &name, const QString &equation)
{
    // The flag is stored as the integer 0 or 1.
    QZSql::Execute("INSERT INTO equations(cyclic, name, equation) VALUES(:p_cyclic, :p_name, :p_equation)",
                   {{"p_cyclic", int(cyclic)}, {"p_name", name}, {"p_equation", equation}});
}

void QZEquationsStore::ReplaceNamed(bool cyclic, const QString &name, const QString &equation)
{
    // Every row whose name matches under the collation gets the new text and flag. The name column
    // itself is not written.
    QZSql::Execute("UPDATE equations SET cyclic=:p_cyclic, equation=:p_equation WHERE name=:p_name",
                   {{"p_cyclic", int(cyclic)}, {"p_name", name}, {"p_equation", equation}});
}

void QZEquationsStore::Update(int id, bool cyclic, const QString &name, const QString &equation)
{
    // All three columns are rewritten for the one row with that id.
    QZSql::Execute("UPDATE equations SET cyclic=:p_cyclic, name=:p_name, equation=:p_equation WHERE id=:p_id",
                   {{"p_cyclic", int(cyclic)}, {"p_name", name}, {"p_equation", equation}, {"p_id", id}});
}

void QZEquationsStore::Delete(int id)
{
    QZSql::Execute("DELETE FROM equations WHERE id=:p_id", {{"p_id", id}});
}
