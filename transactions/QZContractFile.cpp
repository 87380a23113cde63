/*
 * Builds a contract's temporary file name from a moment and creates that file exclusively in a
 * folder. When the name is already taken, it moves the moment on by one millisecond and tries
 * again, up to the attempt limit.
 */
#include "transactions/QZContractFile.h"

#include "foundation/EQZFileUnit.h"
#include "foundation/QZFileUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace
{
constexpr double msecsPerDay = 86400000.0;
// Each try takes the next millisecond; a folder this crowded is not the user's.
constexpr int attempts = 1000;
}

namespace QZContractFile
{
QString Name(const QDateTime &moment, const QString &storedName)
{
    // The day count from the 1899-12-30 epoch; for example, 31 December 1899 gives 1.
    const qint64 day = QDate(1899, 12, 30).daysTo(moment.date());
    // The time as a fraction of the day; for example, noon gives 43200000 / 86400000 = 0.5.
    const double time = moment.time().msecsSinceStartOfDay() / msecsPerDay;
    return "~tmp~" + QString::number(day) + "~" + QLocale().toString(time, 'g', 15) + "~"
           + QZFile::BareFileName(storedName);
}

QString Create(const QString &folder, const QString &storedName, const QByteArray &content)
{
    QDateTime moment = QDateTime::currentDateTime();
    for (int attempt = 0; attempt < attempts; ++attempt, moment = moment.addMSecs(1)) {
        const QString name = Name(moment, storedName);
        QFile file(folder + name);
        // NewOnly fails on any existing entry, so an existing file or link is never opened or
        // truncated.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // A failure over a taken name tries the next millisecond. isSymLink also catches a
            // dangling link, which exists() misses. Any other failure raises.
            if (QFile::exists(folder + name) || QFileInfo(folder + name).isSymLink())
                continue;
            ThrowCoded<EQZFile>(1, "Unable to open file \"" + folder + name + "\"");
        }
        if (file.write(content) != content.size() || !file.flush())
            ThrowCoded<EQZFile>(1, "Unable to write file \"" + folder + name + "\"");
        return name;
    }
    ThrowCoded<EQZFile>(1, "Unable to create a file in \"" + folder + "\"");
}
}
