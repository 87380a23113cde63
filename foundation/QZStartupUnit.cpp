#include "foundation/QZStartupUnit.h"

#include "foundation/AboutFormUnit.h"
#include "foundation/HintHelpUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZProcessUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/SendMeYourRequestUnit.h"
#include "foundation/ServerHostUnit.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace
{
bool messageLoopRuns = false;
bool terminating = false;

// The windows in creation order, each with the way to destroy it and clear its global.
std::vector<std::function<void()>> formDestroyers;

void CreateForms()
{
    // The foundation's windows at their places among those of the subsystems.
    QZSubsystems::RegisterForm(1, MainForm);
    QZSubsystems::RegisterForm(2, LoginForm);
    QZSubsystems::RegisterForm(3, ServerHostForm);
    QZSubsystems::RegisterForm(16, AboutForm);
    QZSubsystems::RegisterForm(31, HintHelpForm);
    QZSubsystems::RegisterForm(39, SendMeYourRequestForm);
    for (const QZSubsystems::Form &form : QZSubsystems::Forms()) {
        QWidget *window = form.create();
        // Only the main window ends the program when it closes.
        if (window != MainForm)
            window->setAttribute(Qt::WA_QuitOnClose, false);
        formDestroyers.push_back(form.destroy);
    }

    // The main window's show sequence asks for the two dialogs; each has run when the signal returns.
    QObject::connect(MainForm, &TMainForm::ServerHostFormWanted, ServerHostForm, [] { ServerHostForm->exec(); });
    QObject::connect(MainForm, &TMainForm::LoginFormWanted, LoginForm, [] { LoginForm->QZShowModal(); });
    QObject::connect(MainForm->MMChangeDatabaseIP, &QAction::triggered, ServerHostForm,
                     [] { ServerHostForm->QZShowModal(); });
    QObject::connect(MainForm->MMAboutManageDomusterra, &QAction::triggered, AboutForm, [] { AboutForm->exec(); });
    QObject::connect(MainForm->MMSendMeYourRequest, &QAction::triggered, SendMeYourRequestForm,
                     [] { SendMeYourRequestForm->exec(); });
    QZSubsystems::WireMainForm();
}

void DestroyForms()
{
    while (!formDestroyers.empty()) {
        formDestroyers.back()();
        formDestroyers.pop_back();
    }
}
}

QZStartup::Road QZStartup::Start()
{
    QApplication::setApplicationDisplayName("Redezirivu Domusterra");
    Settings::TellUnusableValues();

    if (QZProcess::IsDuplicateProcess(QZFile::GetExecutableName(true)))
        return Road::Duplicate;

    dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    db = new QZDatabase;

    if (!mainConfig->InitUserConfigArray()) {
        Prompt::ShowMessage(QString("Initialization failed.\n") + "Application will now exit.");
        return Road::InitializationFailed;
    }

    if (mainConfig->FirstStart()) {
        QCoreApplication::processEvents();
        Terminate();
        QCoreApplication::processEvents();
        return Road::FirstStart;
    }

    if (db->MySqlConnect(mainConfig->GetUserConfigAttr1("ServerHost"))) {
        if (!db->SelectDatabase(mainConfig->databaseName)) {
            Prompt::ShowMessage(SelectionFailedMessage(mainConfig->databaseName));
            return Road::SelectionFailed;
        }
        mainConfig->InitOptions();
    } else {
        Prompt::ShowMessage(QString("Connection to database failed.\n") + "Please follow the instructions from the "
                            + "next window and set the correct IP.\n\n" + "Check if your FIREWALL is activated "
                            + "and if is stopping the access to " + "database for \"Velmora Applications\".");
        mainConfig->connectionFailed = true;
    }

    CreateForms();
    return Road::MessageLoop;
}

void QZStartup::RunMessageLoop()
{
    // Shown from inside the loop, so that the dialogs its show handler opens can end the loop.
    QTimer::singleShot(0, MainForm, &QWidget::show);
    terminating = false;
    messageLoopRuns = true;
    QApplication::exec();
    messageLoopRuns = false;
}

void QZStartup::Finish()
{
    if (db)
        db->MySqlCloseConnection();
    DestroyForms();
}

int QZStartup::Main()
{
    // The last resort of the program, where the toolkit's standard box would show what escaped.
    try {
        if (Start() != Road::MessageLoop)
            return 0;
        RunMessageLoop();
    } catch (const std::exception &error) {
        Prompt::ShowMessage(QZGuard::MessageOf(error));
    } catch (...) {
        // Nothing to read from it, but the user learns why the program is gone.
        Prompt::ShowMessage("An unexpected error ended the program.");
    }
    Finish();
    return 0;
}

void QZStartup::EndProgram()
{
    mainConfig->exitApplication = true;
    if (MainForm)
        MainForm->close();
    Terminate();
}

void QZStartup::Terminate()
{
    // Outside the message loop there is nothing to end. Inside it the loop ends for certain:
    // a request to quit could be refused by a window that asks before it closes.
    if (!messageLoopRuns)
        return;
    terminating = true;
    QCoreApplication::exit(0);
}

bool QZStartup::Terminating()
{
    return terminating;
}

QString QZStartup::SelectionFailedMessage(const QString &databaseName)
{
    return QString("Database selection failed.\n") + "Unable to select database \"" + databaseName + "\".\n\n"
           + "Please check if your have installed the " + "database server for \"Velmora Applications\".";
}
