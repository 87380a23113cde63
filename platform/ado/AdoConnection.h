#pragma once

#include "platform/ado/AbandonedSessions.h"
#include "platform/ado/LockedIdleSpan.h"
#include "platform/ado/LookThread.h"
#include "platform/ado/SqlStatement.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <utility>

class QSqlError;
class QTimer;

// The parts of an ODBC-style connection string that a MySQL connection needs.
struct ConnectionParameters
{
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database;   // empty: no default database ("DATABASE=mysql" is read as none)

    // "KEY=value;" pairs, keys in any letter case; unknown keys are ignored. A value in braces
    // may hold any character ("}}" stands for "}"); a plain value holding ';', '{', '}' or '='
    // and a key given twice are refused, so that no value brings pairs of its own. Throws
    // EOleException for those, and when the host does not validate or the port is no number.
    static ConnectionParameters Parse(const QString &connectionString);
    // The service account of the settings, on that host, for that database.
    static ConnectionParameters ServiceAccount(const QString &host, const QString &database);
    // The seven pairs of the system's connection string, in their fixed order. A password
    // holding ';', '{', '}' or '=' goes in braces; any other such value is refused
    // (EOleException).
    QString ConnectionString() const;
    // A dotted IPv4 address of four decimal parts 0..255, or a host name of letters,
    // digits, dots and hyphens. Anything else (blanks, ';', '=') is refused.
    static bool IsValidHost(const QString &host);
};

// A connection to the server: one QSqlDatabase (QMYSQL) of its own, under a unique name,
// usable only from the thread that created the object.
class TADOConnection : public QObject
{
    Q_OBJECT

public:
    TADOConnection();
    ~TADOConnection() override;

    QString ConnectionString;
    bool LoginPrompt = false;       // there is never a prompt; kept for the callers' shape
    int CommandTimeout = 30;        // seconds; taken when the connection opens
    // Statements that work long before they answer (an upgrade copying a whole table) are
    // waited for without a limit; lock waits still end as CommandTimeout sets them.
    bool AnswersMayTakeLong = false;
    // Seconds; taken when the connection opens, for the server to take and greet it and answer
    // the statements that set up its session. A look at the sessions given up on, with a new
    // connection in place of a lost one after it, waits ShortConnectionTimeout at most in all.
    int ConnectionTimeout = 15;
    // How long a connection made in the middle of the user's action waits for the server to take
    // it, so that a server that takes connections and never answers holds the window a moment;
    // seconds.
    static constexpr int ShortConnectionTimeout = 2;

    // Parses ConnectionString, validates the host and connects with the utf8mb4 client character
    // set (latin1 text round-trips); sets the session's sql_mode to NO_ENGINE_SUBSTITUTION and
    // the server's lock wait below CommandTimeout (and no limit on a statement's time). A session
    // that does not get its mark is closed and another one opened, three in all. Throws
    // EOleException with the server's message, or UnmarkedText; at once when the user's action
    // found the server silent (SilentServers), as Database says. Nothing happens when already
    // open.
    void Open();
    void Close();
    bool Connected() const;

    // A new, open connection with the same parameters (the connection string), owned by the
    // calling thread; a database chosen here with "USE" is not chosen there. The caller deletes
    // it on that thread.
    TADOConnection *CloneForThisThread() const;

    // The underlying connection, for the layer's commands and queries. The server sessions given
    // up on are looked at first (EndAbandoned). A server connection that was lost is then replaced
    // by a new one with the same parameters and session: sql_mode, character set and client
    // options as Open set them, and the database chosen last. Throws EOleException when it is not
    // open, when called from a thread that does not own it, while a look at those sessions is
    // under way below the call (from the events that its wait lets through), or with the
    // server's message when the sessions cannot be looked at or no new connection can be made
    // (the next call tries again, and the sessions given up on stay remembered until then). A look
    // of the event loop that is under way is stopped, its statement cancelled, and waited for
    // first, unless it still waits for the server to take its connection: it is let go then. The
    // look and the new connection wait for the server ShortConnectionTimeout in all (ServerWait):
    // when the server took the look's or the new connection, or a statement of theirs, and gave no
    // answer within it, or a connection waited its whole limit for the server to take it, the
    // user's action under way has found it silent (SilentServers): on the window's thread every
    // further call of the action fails at once with that failure. Right after a statement's answer
    // was lost (LostBy), that failure is the lost answer's.
    QSqlDatabase Database();
    // The server's message for an error of this connection, with the account masked.
    QString ErrorText(const QSqlError &error) const;

    // For the layer's statements. LostBy: true when a statement's error says that the server
    // connection is gone (client errors 2006 "server has gone away" and 2013 "lost connection",
    // or a connection the driver has closed); it is then closed here, the table locks it held
    // are forgotten, and its server session is remembered as given up on, with the kind of the
    // statement; until every session given up on has been looked at, the connection also looks
    // at them every second that its thread's event loop runs, whatever the window shows
    // meanwhile (a message box left open in the middle of the program's own work), on a thread and
    // from a connection of its own, never from this one, so that the event loop never waits for
    // the server; a wait for a write there is not shown. Lost: a lost connection not yet replaced.
    // Ran: what a statement that ran changed in the session.
    bool LostBy(const QSqlError &error, StatementKind kind);
    bool Lost() const;
    // After the client gave up on a server session, makes sure that nothing of it can apply
    // later, without ever stopping a statement that may write: looks at every session given up
    // on (AbandonedSessions::EndAll) from a short connection of its own, and connects anew when
    // the connection was lost, before anything else runs. Returns what became of the session
    // given up on last. Throws EOleException when the sessions cannot be looked at or no new
    // connection can be made (Lost() stays true), one whose ending is StillRunning when the
    // server still holds a write at the end of the wait for it, and one whose ending is Unknown
    // when the server has not let go the session of a write that had ended.
    AbandonedSessions::Outcome EndAbandoned();
    // How long EndAbandoned waits for a write that goes on running; seconds.
    int RunningStatementWait = 120;
    // The server's error of a statement that waited for another session's table lock in vain.
    static constexpr int LockWaitTimeout = 1205;
    static constexpr int LockedIdleLimit = LockedIdleSpan::Limit;
    // Sends the short idle limit of table locks on query's session, before LOCK TABLES: false,
    // with the query's error, when refused.
    bool ShortenIdleLimit(QSqlQuery &query);
    // Whatever ended the statement that ran last, a session that holds no table locks has its own
    // idle limit back before anything else happens, or is given up on, so that the next statement
    // runs on a new session with the server's limit: kept short, it would be ended by the server
    // while the program waits for its user, and a write sent to it then would be lost.
    void SettleIdleLimit(StatementKind kind);
    // The open session as it is, without a look at the sessions given up on, a new connection or a
    // word of what the action found of the server: for a statement that lets go what the session
    // holds (UNLOCK TABLES). Throws EOleException when it is not open or was lost.
    QSqlDatabase HeldSession();
    // The message of a statement's error: the server's, with the account masked; a lock wait
    // is told as a busy database, for a read without a word of a change.
    QString StatementErrorText(const QSqlError &error, StatementKind kind) const;
    // What is told of a write whose answer was lost, once it has ended: found gone or idle, or
    // waited for to its end.
    static QString FinishedText();
    // What is told of a write whose answer was lost when its session could not be looked at (no
    // connection could be made, the process list could not be read); reason: the server's
    // message.
    static QString UnseenText(const QString &reason);
    // What is told when the server gave none of the new sessions its mark.
    static QString UnmarkedText();
    // What a statement is told that comes while the sessions given up on are looked at.
    static QString StillWaitingText();
    // A statement of a change that waited for a lock in vain changed nothing: BusyText says so.
    // BusyAfterWritesText is for a change of which other writes had reached the database.
    static QString BusyText();
    static QString BusyAfterWritesText();
    static QString ReadBusyText();
    void Ran(StatementKind kind);
    // The statements that changed rows or may have (all that were sent but those that waited for
    // a lock in vain), so that a change can tell whether any of its writes reached the database.
    void CountWrite();
    qulonglong WritesSent() const;
    bool TablesLocked() const;

protected:
    // The name of the user lock that a new server session takes as its mark, a new one each time.
    virtual QString NewMark() const;

private:
    void CheckThread() const;
    // Closes the connection and remembers its server session as given up on, with the kind of the
    // statement under way; the table locks it held are forgotten.
    void GiveUp(StatementKind kind);
    // Points database at the server of the last Open, with the client options of the connection
    // and that wait for the server to take a connection (seconds).
    void Aim(QSqlDatabase &database, int connectTimeout) const;
    // "host:port" of the last Open.
    QString Server() const;
    // Opens the connection below, to the server of the last Open and the database chosen last,
    // within wait for the server to take it and answer the statements that set up its session
    // (sql_mode, its mark); closes it again on failure.
    void Connect(QSqlDatabase &database, ServerWait &wait);
    // Sets up the open session and takes its mark, within wait: false when the server did not give
    // it.
    bool SetUpSession(QSqlDatabase &database, ServerWait &wait);
    // The open connection, made anew when it was lost, with the sessions given up on looked at.
    std::pair<QSqlDatabase, AbandonedSessions::Outcome> Resume();
    // The same, once the action is known not to have found the server silent.
    std::pair<QSqlDatabase, AbandonedSessions::Outcome> Resumed();
    // Looks at the sessions given up on from a connection of its own, made for the look and
    // closed after it, within wait.
    AbandonedSessions::Outcome LookAtAbandoned(ServerWait &wait);
    // How long a look, with a new connection after it, waits for the server in all.
    std::chrono::seconds ShortWaitLimit() const;
    // The look of the event loop, on the look's thread: none while another look is under way, and
    // the next one a second after it while sessions stay remembered. What fails there is left to
    // the next look.
    void LookFromEventLoop();
    void LookedFromEventLoop();

    QString connectionName;
    ConnectionParameters opened;    // what the last Open used
    std::atomic<bool> open = false; // read by other threads that test Connected()
    bool lost = false;
    bool tablesLocked = false;
    qulonglong writesSent = 0;
    qulonglong serverThread = 0;
    LockedIdleSpan idleLimit;       // the session's wait for its client
    QString sessionMark;            // the name of the user lock the session holds
    QString chosenDatabase;         // the session's database, for a new connection
    QString lostAnswer;             // the message of a statement whose answer was lost, until the next look
    AbandonedSessions abandoned;
    bool looking = false;           // a look at the sessions given up on is under way on this thread
    QTimer *nextLook;
    LookThread eventLoopLook;       // after abandoned, which its look uses: it ends first
};
