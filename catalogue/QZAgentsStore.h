#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QtGlobal>

#include <optional>

class TADOConnection;

// An agent as the trees show him.
struct QZAgentRow
{
    int id = 0;
    int parentId = 0;
    QString path;
    int rank = 0;
    QString username;
    int active = 1;     // above 0: active
};
// Moved in memory as it stands when a list of rows grows.
Q_DECLARE_TYPEINFO(QZAgentRow, Q_RELOCATABLE_TYPE);


// An agent as the Agents tab shows him: his place and rank, and the columns of his person
// (username, firstname, ... details; borndate a QDate, sex 0 or 1) by name.
struct QZAgentRecord
{
    int parentId = 0;
    QString path;
    int rank = 0;
    QVariantHash person;
};

// The statements of table users. Failures raise.
class QZAgentsStore
{
public:
    // The columns of an agent's person that the Agents tab writes, each bound as p_<column>.
    static const QStringList personColumns;

    // Every agent (or only the active ones) by user name; a row still without its path (an add
    // that stopped left it) is none of them.
    static QList<QZAgentRow> All(bool activeOnly);
    // On the connection given (a worker thread's own); db's when none.
    static std::optional<QZAgentRow> Row(int id, TADOConnection *connection = nullptr);
    static std::optional<QZAgentRecord> Record(int id);
    static bool IsActive(int id);
    // Another row than exceptId (0: none) holds the name, active or not, in the database's own
    // comparison of texts; a row without its path does not count.
    static bool NameExists(const QString &name, int exceptId);

    // A new active agent without a path yet; the new id.
    static int Add(int parentId, int rank, const QString &password, const QVariantHash &person);
    static void SetPath(int id, const QString &path);
    // The rows that an add which stopped left without their path.
    static void DeletePathless();
    static void SetParent(int id, int parentId);
    // The agents right below fromId hang below toId.
    static void AdoptChildren(int fromId, int toId);
    static void Delete(int id);
    static void Update(int id, int rank, const QVariantHash &person);
    static void SetPassword(int id, const QString &password);
    static void SetActive(int id, bool active);
    // The agent and every agent below him, by the segments of their paths, in one statement. The
    // agent's own row, the shortest path, goes last: a stop leaves him active, to be deactivated
    // again.
    static void DeactivateSubtree(int id);
    // The Administrators below the agent, inactive ones too, and their demotion to User.
    static QList<int> AdministratorsBelow(int id);
    static void DemoteAdministratorsBelow(int id);
    // The agent and every agent below him, inactive ones too, parents first: id and active.
    static QList<QPair<int, int>> Subtree(int id);
    // Whether Subtree(id) holds the agent; none when no row holds the agent's id.
    static std::optional<bool> InSubtree(int agentId, int id);
    // Every transaction of the agent, open or finalized, takes his user name.
    static void RenameInTransactions(int id, const QString &username);
};
