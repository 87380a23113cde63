#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// An empty database with a unique name on the real server, dropped when the object goes.
// Never the system's own name.
class ScratchDatabase
{
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    QString Name() const { return name; }
    // A connection of the fixture's own, with the scratch database selected.
    QSqlDatabase Connection() const;
    // Runs one statement on that connection; fails the test with the server's message.
    void Exec(const QString &sql) const;
    // The first column of the first row of a query, or an invalid value.
    QVariant Scalar(const QString &sql) const;
    // Kills a server connection (KILL CONNECTION) from the fixture's own and waits until the
    // server has let it go; fails the test when it does not.
    void KillConnection(int id) const;
    // Opens the fixture's own connection again, after the server was stopped and started.
    void Reconnect() const;

    // A connection to the server without a default database, for the fixture's own use.
    static QSqlDatabase ServerConnection(const QString &connectionName);

    // keeper is told each new scratch database's name before the database is made, so that it
    // can drop it should the process end before its destructors run; an empty keeper, nobody.
    static void TellNamesTo(std::function<void(const QString &)> keeper);

private:
    QString name;
    QString connectionName;
};
