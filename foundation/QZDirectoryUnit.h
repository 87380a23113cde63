#pragma once

#include <QString>

// The program's folder and its temporary folder; every path ends in "/". "0" on failure.
class QZDirectory
{
public:
    static QString GetAppPath();
    // $TEMP, else $TMPDIR, else the system's temporary folder.
    static QString GetSystemTempPath();
    // <temp>/<company>/<product>/, both folders created private to the user when missing.
    // Refused ("0") when either is a link or belongs to another user.
    static QString GetAppPathTemp(const QString &company, const QString &product);
};
