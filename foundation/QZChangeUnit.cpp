#include "foundation/QZChangeUnit.h"

#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZSqlUnit.h"
#include "platform/errors/Exception.h"

namespace
{
bool EndedAs(const std::exception &error, EOleException::Ending ending)
{
    const auto *database = dynamic_cast<const EOleException *>(&error);
    return database && database->StatementEnding == ending;
}
}

namespace QZChange
{
void RunToEnd(const std::function<void(bool again)> &change)
{
    try {
        change(false);
    } catch (const EOleException &lost) {
        if (lost.StatementEnding != EOleException::Ending::Unknown)
            throw;
        try {
            change(true);
        } catch (const EOleException &again) {
            // A run that could not reach the database leaves the lost write as unknown as it was.
            if (again.StatementEnding == EOleException::Ending::Answered && again.NativeError >= 2000)
                throw lost;
            throw;
        }
    }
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
    const auto writesSent = [] { return db && db->connection ? db->connection->WritesSent() : 0; };
    const qulonglong before = writesSent();
    try {
        change();
        return true;
    } catch (const EQZRefused &refusal) {
        QZGuard::Log(scope, refusal);
        QZActionFailure::Tell(refusal.Message);
        return false;
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        const QString message = QZGuard::MessageOf(error);
        if (MayStillRun(error))
            QZActionFailure::Tell("The change could not be completed.\n\n" + message);
        else if (!partly.isEmpty() && writesSent() != before)
            QZActionFailure::Tell(partly + "\n\n" + message);
        else if (EndedUnknown(error))
            QZActionFailure::Tell("The change may not have been saved.\n\n" + message
                                  + "\n\nLook at the data before you try again.");
        else
            QZActionFailure::Tell("The change could not be saved.\n\n" + message + "\n\nPlease try again.");
        return false;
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
