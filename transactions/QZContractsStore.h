#pragma once

#include "foundation/QZItemInfoUnit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TADOConnection;

// A contract template or a transaction's copy of one: its id and its file name.
struct QZContract
{
    int id = 0;
    QString name;

    // The payload of its row: "contracts" for a template, "trans_contracts" with the
    // transaction for a copy.
    QZItemInfo Payload(const QString &tableName, int transactionId = 0) const
    {
        return QZItemInfo::Of(tableName, id, transactionId);
    }
};

// The two tables that hold contract documents: the templates and the transactions' copies.
enum class QZContractTable { Templates, Transactions };

// The statements of the contract templates (contracts) and of the transactions' copies
// (trans_contracts). Names compare as the database compares them. Failures raise.
class QZContractsStore
{
public:
    // The templates by name.
    static QList<QZContract> Templates();
    static bool NameExists(const QString &name, QZContractTable table);
    // On the connection given (a worker's own); db's when none.
    static bool IdExists(int id, QZContractTable table, TADOConnection *connection = nullptr);
    static void Add(const QString &name, const QByteArray &content);
    // False when no template has that name.
    static bool Replace(const QString &name, const QByteArray &content);
    // None when the template is gone.
    static std::optional<QByteArray> Content(int id);
    static void Delete(int id);

    // The copies a transaction holds, in the database's order.
    static QList<QZContract> OfTransaction(int transactionId);
    static bool IsAssigned(int transactionId, const QString &name);
    // The template copied by the server into the transaction; false when it is gone.
    static bool Assign(int transactionId, const QString &name);
    // The transaction's copy of that name takes the template's content, keeping its id and
    // name; false when the template (or the copy) is gone.
    static bool Overwrite(int transactionId, const QString &name);
    static void Unassign(int id);
};
