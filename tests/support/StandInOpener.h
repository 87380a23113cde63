#pragma once

#include "tests/support/ScopedEnv.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Stands in for the desktop's opener (xdg-open) while it lives: the only one on PATH (with
// the system's own programs behind it), it notes every target it is handed and then runs the
// given shell lines ("exit 3\n": no program for it).
class StandInOpener
{
public:
    explicit StandInOpener(const QByteArray &then);

    // False when the script could not be written.
    bool Ready() const { return ready; }
    // One line per call: "<number of arguments>:<first argument>".
    QStringList Targets() const;

private:
    QTemporaryDir dir;
    bool ready = false;
    std::unique_ptr<ScopedEnv> path;
};
