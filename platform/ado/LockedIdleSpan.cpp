#include "platform/ado/LockedIdleSpan.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace
{
QString LimitStatement(int seconds)
{
    return QString("SET SESSION wait_timeout = %1").arg(seconds);
}
}

void LockedIdleSpan::Begun(int ownLimit)
{
    own = ownLimit;
    open = false;
}

void LockedIdleSpan::Gone()
{
    open = false;
}

bool LockedIdleSpan::Open(QSqlQuery &query)
{
    // Open before it is sent: a statement whose answer is lost may have set it all the same.
    open = true;
    return query.exec(LimitStatement(std::min(own, Limit)));
}

bool LockedIdleSpan::IsOpen() const
{
    return open;
}

bool LockedIdleSpan::Close(const QSqlDatabase &database)
{
    QSqlQuery restore(database);
    if (!restore.exec(LimitStatement(own)))
        return false;
    open = false;
    return true;
}
