/*
 * Starts the setup tool. It builds the main window and returns at once when another instance runs.
 * Otherwise it attaches the server-address dialog and runs the event loop. A std::exception
 * escaping any of this is shown to the user, and the exit code is 0 in every case.
 */
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "schemator/MainUnit.h"
#include "schemator/ServerHostUnit.h"

#include <QApplication>

using namespace Schemator;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName("Schemator for Velmora Applications");
    Settings::TellUnusableValues();
    try {
        TMainForm MainForm(QCoreApplication::arguments());
        if (MainForm.AnotherInstanceRuns())
            return 0;
        // Must live as long as exec runs: it opens whenever the main window asks for a server
        // address.
        TServerHostForm ServerHostForm(MainForm);
        MainForm.show();
        QApplication::exec();
    } catch (const std::exception &error) {
        Prompt::ShowMessage(QString::fromUtf8(error.what()));
    }
    return 0;
}
