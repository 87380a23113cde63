#pragma once

#include <QString>

// The one settings file of both programs (INI), with single values overridable from the
// environment. A missing value takes its default.
namespace Settings
{
QString FilePath();

QString DatabaseUser();
QString DatabasePassword();
int DatabasePort();
// How long, in seconds, the programs wait for a statement's answer: whole seconds from 2 to 3600,
// 10 when not set. A value out of range is taken as its nearest bound, any other as the default;
// problem then says so.
constexpr int defaultCommandTimeout = 10;
constexpr int minCommandTimeout = 2;
constexpr int maxCommandTimeout = 3600;
struct CommandTimeout
{
    int seconds = defaultCommandTimeout;
    QString problem;
};
CommandTimeout DatabaseCommandTimeoutSetting();
int DatabaseCommandTimeout();
// Names each value of the settings that the program does not use as given, with the value it
// uses instead, on the terminal and in the debug log: once, at the program's start.
void TellUnusableValues();
// The system's database; a test or a smoke run points it at a scratch database.
QString DatabaseName();

QString RegistryRoot();

QString AdminPassword();
QString UrlBase();

QString MailMailbox();
QString MailDomain();
QString MailHelo();
QString SmtpHost();
int SmtpPort();

QString AboutSite();
QString AboutMailbox1();
QString AboutMailbox2();

// The office program that fills and shows word-processor documents: "office/soffice", empty
// for the one found on PATH; and the Python interpreter that holds its bridge ("office/python").
QString OfficeProgram();
QString OfficePython();
// The command that prints a document, the path appended last ("office/print_command"; empty
// for the office program's headless print), and the text editor that opens a document no
// program is associated with ("office/text_editor"; empty for the first one found on PATH).
QString PrintCommand();
QString TextEditor();

// The folder of the running executable with a trailing "/", unless DOMUSTERRA_PROGRAM_DIR names another.
QString ProgramFolder();
}
