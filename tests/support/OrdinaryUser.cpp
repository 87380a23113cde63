/*
 * Switches effective ids only when running as root, group first while root may still change it;
 * the destructor regains root's user id first, which setegid(0) needs.
 */
#include "tests/support/OrdinaryUser.h"

#include <QFile>

#include <unistd.h>

namespace
{
const uid_t nobody = 65534;
}

OrdinaryUser::OrdinaryUser(const QString &reachableFolder)
{
    if (::geteuid() != 0)
        return;
    QFile::setPermissions(reachableFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    switched = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
    if (!switched)
        qFatal("cannot act as an ordinary user");
}

OrdinaryUser::~OrdinaryUser()
{
    if (switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("cannot return to the test's own user");
}
