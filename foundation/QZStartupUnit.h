#pragma once

#include <QString>

// The start-up of the main program, in steps that a test can take one by one.
class QZStartup
{
public:
    // Where the start went: ended early along one of its roads, or on to the message loop.
    enum class Road { Duplicate, InitializationFailed, FirstStart, SelectionFailed, MessageLoop };

    // Names the application, ends a second copy of this user's, creates dbg, mainConfig and
    // db, reads the configuration file, hands a first start over to the setup tool, connects
    // and selects the database, and creates the windows.
    static Road Start();
    // Shows the main window from inside the message loop and runs the loop until it closes.
    static void RunMessageLoop();
    // Closes the database connection and destroys the windows.
    static void Finish();
    // The whole program; 0 on every road.
    static int Main();

    // The program ends from a dialog: the exit flag set, the main window closed (without the
    // close question), the application told to terminate.
    static void EndProgram();
    // Tells the application to terminate: the message loop and every modal dialog end.
    static void Terminate();
    // The application has been told to terminate while its message loop runs: every modal
    // dialog shown from now on returns at once.
    static bool Terminating();

    static QString SelectionFailedMessage(const QString &databaseName);
};
