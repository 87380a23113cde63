#pragma once

#include <QString>

// The single-instance test of the main program.
class QZProcess
{
public:
    // Running processes of this user with that executable file name; 0 on any failure.
    static int GetDuplicatesNum(const QString &exeName);
    // True when two or more run (the calling process counts itself); false on any failure.
    static bool IsDuplicateProcess(const QString &exeName);
};
