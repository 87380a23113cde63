#include "foundation/QZChangeUnit.h"

#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "platform/ado/AdoConnection.h"
#include "platform/errors/Exception.h"

namespace
{
// The writes db's connection has sent so far, answered or not.
qulonglong WritesSent()
{
    return db && db->connection ? db->connection->WritesSent() : 0;
}

// The answers RunToEnd lost and went on after, so far.
qulonglong lostAnswers = 0;

bool EndedAs(const std::exception &error, EOleException::Ending ending)
{
    const auto *database = dynamic_cast<const EOleException *>(&error);
    return database && database->StatementEnding == ending;
}

// The reason told of a change's failure. A wait for a lock that ran out changed nothing; when
// other writes of the change had reached the database, the change did.
QString Reason(const std::exception &error, bool written)
{
    const QString message = QZGuard::MessageOf(error);
    return written && message == TADOConnection::BusyText() ? TADOConnection::BusyAfterWritesText() : message;
}
}

namespace QZChange
{
void RunToEnd(const std::function<void(bool again)> &change)
{
    std::optional<EOleException> lost;
    int runsWithoutAnswer = 0;
    for (int run = 1;; ++run) {
        const qulonglong before = WritesSent();
        try {
            change(run > 1);
            return;
        } catch (const EOleException &error) {
            if (error.StatementEnding != EOleException::Ending::Unknown) {
                // A run again that failed before it wrote anything (its locks were busy, the
                // database could not be reached) leaves the lost write as unknown as it was.
                if (lost && error.StatementEnding == EOleException::Ending::Answered && WritesSent() == before)
                    throw *lost;
                throw;
            }
            lost = error;
            ++lostAnswers;
            // A failed write ends the run, so the write whose answer was lost is the last one
            // counted: any other write of the run answered.
            runsWithoutAnswer = WritesSent() - before > 1 ? 0 : runsWithoutAnswer + 1;
            if (runsWithoutAnswer == 2 || run == 5)
                throw;
        }
    }
}

void DeleteOneByOne(const QString &table, const QString &condition, const QZValues &values)
{
    // A read of ids looks through the key that condition uses, and on a key that does not begin
    // with its column through all of the key's entries however few it finds: the ids are read
    // once. On a key without id the rows behind its entries are read too, each once: the rows to
    // delete. A stop leaves the rest to a run again, which reads them once more.
    const QList<int> ids = QZSql::Rows<int>("SELECT id FROM " + table + " WHERE " + condition, values,
                                            [](const QZRow &row) { return row.Int("id"); });
    for (const int id : ids)
        QZSql::Execute("DELETE FROM " + table + " WHERE id=:p_row_id AND (" + condition + ")",
                       QZValues{{"p_row_id", id}} + values);
}

void UpdateInSlices(const QString &table, const QString &assignments, const QString &condition,
                    const QZValues &values)
{
    // At ten times the largest catalogue measured, a slice of products takes well under a second.
    const int slice = 10000;
    const int last = QZSql::FirstRow<int>("SELECT IFNULL(MAX(id), 0) AS last FROM " + table, {},
                                          [](const QZRow &row) { return row.Int("last"); })
                         .value_or(0);
    for (int first = 0; first <= last; first += slice)
        QZSql::Execute("UPDATE " + table + " SET " + assignments + " WHERE id BETWEEN :p_first_id AND :p_last_id AND ("
                           + condition + ")",
                       QZValues{{"p_first_id", first}, {"p_last_id", first + slice - 1}} + values);
}

bool EndedUnknown(const std::exception &error)
{
    return EndedAs(error, EOleException::Ending::Unknown);
}

bool MayStillRun(const std::exception &error)
{
    return EndedAs(error, EOleException::Ending::StillRunning);
}

bool Write(const QString &scope, const QString &partly, const std::function<void()> &change)
{
    return Attempt(scope, partly, change) == Outcome::Written;
}

Outcome Attempt(const QString &scope, const QString &partly, const std::function<void()> &change)
{
    const qulonglong before = WritesSent();
    const qulonglong lostBefore = lostAnswers;
    // After a lost answer the window may no longer agree with the database: once the action is
    // over, what it shows is read again. Asked for before the message, it comes while the
    // action still counts as told, so that what cannot be read then is not told again.
    const auto readAgainIfLost = [lostBefore](const std::exception &error) {
        if (lostAnswers != lostBefore || EndedUnknown(error) || MayStillRun(error))
            QZActionFailure::AfterAction(QZSubsystems::ReadTabsAgain);
    };
    try {
        change();
        return Outcome::Written;
    } catch (const EQZRefused &refusal) {
        QZGuard::Log(scope, refusal);
        readAgainIfLost(refusal);
        QZActionFailure::Tell(refusal.Message);
        return Outcome::Refused;
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        readAgainIfLost(error);
        const bool written = WritesSent() != before;
        const QString message = Reason(error, written);
        if (MayStillRun(error))
            QZActionFailure::Tell("The change could not be completed.\n\n" + message);
        else if (!partly.isEmpty() && written)
            QZActionFailure::Tell(partly + "\n\n" + message);
        else if (EndedUnknown(error))
            QZActionFailure::Tell("The change may not have been saved.\n\n" + message
                                  + "\n\nLook at the data before you try again.");
        else
            QZActionFailure::Tell("The change could not be saved.\n\n" + message + "\n\nPlease try again.");
        return Outcome::Failed;
    }
}
}

QZTableLocks::QZTableLocks(const QStringList &locked) : tables(locked), connection(db ? db->connection : nullptr)
{
    if (connection && connection->TablesLocked())
        throw Exception("A change took table locks while another one held its own.");
    Take();
}

QZTableLocks::~QZTableLocks()
{
    QZGuard::RunVoid("QZTableLocks::~QZTableLocks", [this] { QZSql::Execute("UNLOCK TABLES", {}, connection); });
}

void QZTableLocks::Retake() const
{
    if (!connection->TablesLocked())
        Take();
}

void QZTableLocks::Take() const
{
    // The names are the code's own, never input.
    QZSql::Execute("LOCK TABLES " + tables.join(" WRITE, ") + " WRITE", {}, connection);
}
