#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QProcess;

// Where the desktop's opener and the programs it starts write: with the debug log on, a file
// with no name that lives in memory, read into the log a line at a time; with the log off,
// nowhere. Never a pipe: a viewer inherits it from the opener and would be killed by SIGPIPE
// on its next write once the opener or this program had ended and nobody read it any more.
// A program that writes to the file after it was read writes harmlessly; the file goes with
// the last program that holds it.
class OpenerOutput
{
public:
    // name: the opener's, which starts each of its lines in the log.
    explicit OpenerOutput(const QString &name);
    ~OpenerOutput();
    OpenerOutput(const OpenerOutput &) = delete;
    OpenerOutput &operator=(const OpenerOutput &) = delete;

    // Gives the process, before it starts, this output for both channels and no input.
    void Attach(QProcess &process) const;
    // Logs the lines written since the last call; ended: the opener is done, an unfinished
    // last line is logged too.
    void Log(bool ended);

private:
    void LogLine(const QByteArray &line) const;

    const QString opener;
    int file = -1;
    off_t taken = 0;
    QByteArray unfinished;
};
