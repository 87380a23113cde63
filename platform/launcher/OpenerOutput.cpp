/*
 * Collects the opener's output in an in-memory file with no name and copies it into the debug log
 * a line at a time. Attach redirects the child's output before it starts. Each Log call reads on
 * from offset taken and keeps a partial line in unfinished until a later call or the final one.
 */
#include "platform/launcher/OpenerOutput.h"

#include "platform/log/DebugLog.h"

#include <QProcess>

#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

OpenerOutput::OpenerOutput(const QString &name) : opener(name)
{
    if (!lcDomusterra().isDebugEnabled())
        return;
    // MFD_CLOEXEC keeps this descriptor from programs started later, but the copies made by dup2
    // in the child carry no such flag, so the opener and what it starts still write to the file.
    file = ::memfd_create("opener output", MFD_CLOEXEC);
    if (file < 0)
        LogLine(QByteArray("its output cannot be kept for the log: ") + std::strerror(errno));
}

OpenerOutput::~OpenerOutput()
{
    if (file >= 0)
        ::close(file);
}

void OpenerOutput::Attach(QProcess &process) const
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (file < 0)
        return;
    // Runs in the opener's process before the opener itself: both channels become the file.
    process.setChildProcessModifier([output = file] {
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
    });
}

void OpenerOutput::Log(bool ended)
{
    if (file < 0)
        return;
    // At an offset of our own: the opener's writes move the file's shared one.
    char buffer[4096];
    ssize_t read = 0;
    while ((read = ::pread(file, buffer, sizeof buffer, taken)) > 0) {
        unfinished.append(buffer, read);
        taken += read;
    }
    qsizetype end = 0;
    while ((end = unfinished.indexOf('\n')) >= 0) {
        LogLine(unfinished.left(end));
        unfinished.remove(0, end + 1);
    }
    if (ended && !unfinished.isEmpty()) {
        LogLine(unfinished);
        unfinished.clear();
    }
}

void OpenerOutput::LogLine(const QByteArray &line) const
{
    qCDebug(lcDomusterra).noquote() << opener + ": " + QString::fromLocal8Bit(line).trimmed();
}
