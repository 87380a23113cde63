#pragma once

#include <QString>

// The rank that a change of the tax catalogue, the contract templates or other agents' finalized
// transactions needs, looked at again under the change's own lock of users.
namespace QZAdministrator
{
// Under the caller's lock of users: the logged-in user is an active Administrator as stored now;
// else the change is refused (EQZRefused) with refusal.
void StillActive(const QString &refusal);
}
