#pragma once

#include "foundation/QZItemInfoUnit.h"
#include "transactions/QZTransactionStage.h"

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

// A stored document: its file name, its bytes and, for a transaction's copy, its transaction.
struct QZContractDocument
{
    QString name;
    QByteArray content;
    int transactionId = 0;
};

// The statements of the contract templates (contracts) and of the transactions' copies
// (trans_contracts). Names compare as the database compares them. Failures raise.
class QZContractsStore
{
public:
    // The table of that name; raises Exception for any other name.
    static QZContractTable TableOf(const QString &tableName);
    // The templates by name.
    static QList<QZContract> Templates();
    static bool NameExists(const QString &name, QZContractTable table);
    // On the connection given (a worker's own); db's when none.
    static bool IdExists(int id, QZContractTable table, TADOConnection *connection = nullptr);
    // The new template's id.
    static int Add(const QString &name, const QByteArray &content, TADOConnection *connection = nullptr);
    // False when no template has that name.
    static bool Replace(const QString &name, const QByteArray &content);
    // None when the template is gone.
    static std::optional<QByteArray> Content(int id);
    static void Delete(int id);

    // A document of either table; none when its row is gone.
    static std::optional<QZContractDocument> Document(int id, QZContractTable table);
    // The document's row takes content; false when no row has that id, or, for a template, when
    // userId is no longer an active Administrator: the statement itself looks at him.
    static bool Store(int id, QZContractTable table, const QByteArray &content, int userId,
                      TADOConnection *connection);
    // The document added again as a new row of the table (a copy with its transaction); its id.
    // Refused (EQZRefused) by the insert itself for a copy whose transaction is gone, and for a
    // template whose name another row holds or whose writer userId is no longer an active
    // Administrator.
    static int Reinsert(QZContractTable table, const QZContractDocument &document, int userId,
                        TADOConnection *connection);

    // The copies a transaction holds, in the database's order.
    static QList<QZContract> OfTransaction(int transactionId);
    static bool IsAssigned(int transactionId, const QString &name);
    // The template copied by the server into the transaction; false when it is gone. Under the
    // locks of every table of a pair and of the templates: refused (EQZRefused) when the
    // transaction is gone or no longer at its stage (QZTransactionStages::Check), or has a copy
    // of that name already.
    static bool Assign(int transactionId, QZTransactionStage stage, const QString &name);
    // The transaction's copy of that name takes the template's content, keeping its id and
    // name; false when the template (or the copy) is gone. Refused, under the same locks, when
    // the transaction is gone or no longer at its stage.
    static bool Overwrite(int transactionId, QZTransactionStage stage, const QString &name);
    // The copy's row while it is the transaction's.
    static void Unassign(int id, int transactionId);
};
