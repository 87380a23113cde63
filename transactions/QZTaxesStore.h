#pragma once

#include "foundation/QZItemInfoUnit.h"

#include <QList>
#include <QString>

#include <optional>

// A tax of the catalogue or one copied into a transaction. Its value as the database writes it
// ("19.0000"; empty for NULL) and as a number (NULL reads as 0).
struct QZTax
{
    int id = 0;
    int type = 0;   // 0 a fixed amount; any other a percentage of the main product's price
    QString valueText;
    double value = 0;
    QString name;

    // The payload of its row or entry: "tax" for the catalogue, "trans_tax" for a copy.
    QZItemInfo Payload(const QString &tableName, int transactionId = 0) const
    {
        QZItemInfo info = QZItemInfo::Of(tableName, id, transactionId);
        info.type = type;
        return info;
    }
};

// The statements of the tax catalogue (tax) and of the taxes of transactions (trans_tax).
// Failures raise.
class QZTaxesStore
{
public:
    // The catalogue by name.
    static QList<QZTax> Catalogue();
    static std::optional<QZTax> CatalogueTax(int id);
    static std::optional<QZTax> CatalogueTaxNamed(const QString &name);
    // As the database compares names.
    static bool NameExists(const QString &name);
    // value: the decimal text as the server reads it ("." as the point).
    static void Add(int type, const QString &value, const QString &name);
    static void UpdateNamed(const QString &name, int type, const QString &value);
    static void Delete(int id);

    // The taxes of a transaction by name.
    static QList<QZTax> OfTransaction(int transactionId);
    // A copy of the tax (its type, value and name) into the transaction.
    static void Assign(int transactionId, const QZTax &tax);
    // The tax's row while it is the transaction's.
    static void Unassign(int id, int transactionId);
};
