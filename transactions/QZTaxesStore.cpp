/*
 * Runs the SQL of the tax and trans_tax tables through QZSql with named parameters. Each read of
 * either table maps its rows through MakeTax, so both give QZTax values with the same text and
 * number forms.
 */
#include "transactions/QZTaxesStore.h"

#include "foundation/QZSqlUnit.h"

namespace
{
QZTax MakeTax(const QZRow &row)
{
    // A NULL value gives 0 as the number and an empty text, so only valueText tells NULL from
    // zero.
    const bool null = row.IsNull("value");
    const double value = null ? 0.0 : row.Double("value");
    // The column's own text form: decimal(32,4) always writes its four decimals.
    return {row.Int("id"), row.Int("type"), null ? QString() : QString::number(value, 'f', 4), value,
            row.Text("name")};
}
}

QList<QZTax> QZTaxesStore::Catalogue()
{
    return QZSql::Rows<QZTax>("SELECT id, type, value, name FROM tax ORDER BY name ASC", {}, MakeTax);
}

std::optional<QZTax> QZTaxesStore::CatalogueTax(int id)
{
    return QZSql::FirstRow<QZTax>("SELECT id, type, value, name FROM tax WHERE id=:p_id", {{"p_id", id}}, MakeTax);
}

std::optional<QZTax> QZTaxesStore::CatalogueTaxNamed(const QString &name)
{
    return QZSql::FirstRow<QZTax>("SELECT id, type, value, name FROM tax WHERE name=:p_name", {{"p_name", name}},
                                  MakeTax);
}

bool QZTaxesStore::NameExists(const QString &name)
{
    // COUNT(*) yields one row; value_or(0) only covers an empty result.
    return QZSql::FirstRow<int>("SELECT COUNT(*) AS num FROM tax WHERE name=:p_name", {{"p_name", name}},
                                [](const QZRow &row) { return row.Int("num"); })
               .value_or(0)
           > 0;
}

void QZTaxesStore::Add(int type, const QString &value, const QString &name)
{
    QZSql::Execute("INSERT INTO tax(type, value, name) VALUES(:p_type, :p_value, :p_name);",
                   {{"p_type", type}, {"p_value", value}, {"p_name", name}});
}

void QZTaxesStore::UpdateNamed(const QString &name, int type, const QString &value)
{
    // Matched by name, so every row whose name the database compares equal is changed.
    QZSql::Execute("UPDATE tax SET type=:p_type, value=:p_value WHERE name=:p_name",
                   {{"p_type", type}, {"p_value", value}, {"p_name", name}});
}

void QZTaxesStore::Delete(int id)
{
    // Only the catalogue row goes; copies in trans_tax keep their own type, value and name.
    QZSql::Execute("DELETE FROM tax WHERE id=:p_id", {{"p_id", id}});
}

QList<QZTax> QZTaxesStore::OfTransaction(int transactionId)
{
    return QZSql::Rows<QZTax>("SELECT id, type, value, name FROM trans_tax WHERE transaction_id=:p_tid ORDER BY name ASC",
                              {{"p_tid", transactionId}}, MakeTax);
}

void QZTaxesStore::Assign(int transactionId, const QZTax &tax)
{
    // The copy takes the numeric value, not valueText, so a NULL catalogue value is stored as 0.
    QZSql::Execute("INSERT INTO trans_tax(transaction_id, type, value, name) VALUE(:p_tid, :p_type, :p_value, :p_name)",
                   {{"p_tid", transactionId}, {"p_type", tax.type}, {"p_value", tax.value}, {"p_name", tax.name}});
}

void QZTaxesStore::Unassign(int id, int transactionId)
{
    // The transaction_id condition keeps an id of another transaction's tax from being deleted.
    QZSql::Execute("DELETE FROM trans_tax WHERE id=:p_id AND transaction_id=:p_tid",
                   {{"p_id", id}, {"p_tid", transactionId}});
}
