/*
 * Counts the running processes with a given executable name and treats two or more as a duplicate.
 * Each test runs inside QZGuard::Run under its own scope name.
 */
#include "foundation/QZProcessUnit.h"

#include "foundation/QZGuard.h"
#include "platform/process/ProcessList.h"

int QZProcess::GetDuplicatesNum(const QString &exeName)
{
    return QZGuard::Run("QZProcess::GetDuplicatesNum", 0, [&] { return ProcessList::CountByExecutableName(exeName); });
}

bool QZProcess::IsDuplicateProcess(const QString &exeName)
{
    return QZGuard::Run("QZProcess::IsDuplicateProcess", false, [&] { return GetDuplicatesNum(exeName) >= 2; });
}
