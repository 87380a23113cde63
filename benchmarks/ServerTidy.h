#pragma once

#include "benchmarks/PlainServer.h"
#include "tests/support/ScratchDatabase.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QString>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// A benchmark's databases go again however it ends: returned, failed (qFatal), stopped (Ctrl-C,
// a signal) or killed at ctest's timeout, also while it builds them. Its databases are its
// scratch databases (ScratchDatabase, SchemaFixture, ProgramWorld), and a watcher process learns
// each one's name through a pipe before the database is made; it drops them once the pipe
// closes, which the benchmark's end does in every case. It lives in a session of its own, where
// Ctrl-C does not reach, and outside the benchmark's process tree, which ctest's timeout kills.
// Made first in main, before anything starts a thread; a benchmark that returns waits for the
// watcher, so that the next one finds the server as this one found it.
class ServerTidy
{
public:
    ServerTidy()
    {
        int names[2], finished[2];
        if (pipe2(names, O_CLOEXEC) != 0 || pipe2(finished, O_CLOEXEC) != 0)
            qFatal("no pipe to the benchmark's watcher: %s", strerror(errno));
        const pid_t child = fork();
        if (child < 0)
            qFatal("the benchmark's watcher cannot start: %s", strerror(errno));
        if (child == 0) {
            close(names[1]);
            close(finished[0]);
            setsid();
            if (fork() != 0)
                _exit(0);
            // The watcher holds the write end of finished until it ends.
            Watch(names[0]);
        }
        close(names[0]);
        close(finished[1]);
        waitpid(child, nullptr, 0);
        toWatcher = names[1];
        fromWatcher = finished[0];
        ScratchDatabase::TellNamesTo([this](const QString &database) { Own(database); });
    }

    ~ServerTidy()
    {
        ScratchDatabase::TellNamesTo({});
        close(toWatcher);
        char end;
        while (read(fromWatcher, &end, 1) < 0 && errno == EINTR) {
        }
        close(fromWatcher);
    }

    ServerTidy(const ServerTidy &) = delete;
    ServerTidy &operator=(const ServerTidy &) = delete;

private:
    // The database is dropped when the benchmark ends; it may be made after this call.
    void Own(const QString &database) const
    {
        const QByteArray line = database.toUtf8() + '\n';
        if (write(toWatcher, line.constData(), size_t(line.size())) != line.size())
            qFatal("the benchmark's watcher was not told of %s: %s", qPrintable(database), strerror(errno));
    }

    [[noreturn]] static void Watch(int names)
    {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signal, SIG_IGN);
        QByteArray told;
        char buffer[256];
        for (ssize_t got; (got = read(names, buffer, sizeof buffer)) != 0;) {
            if (got > 0)
                told.append(buffer, got);
            else if (errno != EINTR)
                break;
        }
        int argc = 1;
        char name[] = "benchmark watcher";
        char *argv[] = {name, nullptr};
        const QCoreApplication application(argc, argv);
        {
            QSqlQuery query(PlainServer("watcher"));
            for (const QByteArray &database : told.split('\n'))
                if (!database.isEmpty())
                    PlainRun(query, "DROP DATABASE IF EXISTS `" + QString::fromUtf8(database) + "`");
        }
        _exit(0);
    }

    int toWatcher = -1, fromWatcher = -1;
};
