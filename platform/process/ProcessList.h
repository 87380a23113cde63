#pragma once

#include <QString>

namespace ProcessList
{
// The number of running processes of this user whose executable file name (without folder)
// equals fileName, compared exactly. Raises Exception when the process list cannot be read.
int CountByExecutableName(const QString &fileName);
}
