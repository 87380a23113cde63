/*
 * Reads each setting on demand. Value takes the named environment variable when it is set;
 * otherwise it opens the INI file at FilePath anew, so the next call sees a changed file. The web,
 * mail and about defaults are built from makerDomain. IntValue and DatabaseCommandTimeoutSetting
 * turn text into numbers and fall back when it is not a whole number, and TellUnusableValues
 * reports what the timeout check replaced.
 */
#include "platform/settings/Settings.h"

#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace
{
const char *const makerDomain = "redezirivu.example";

QString Env(const char *name)
{
    return qEnvironmentVariable(name);
}

QString Value(const QString &key, const QString &fallback, const char *envName = nullptr)
{
    if (envName && qEnvironmentVariableIsSet(envName))
        return Env(envName);
    QSettings settings(Settings::FilePath(), QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

int IntValue(const QString &key, int fallback, const char *envName = nullptr)
{
    bool ok = false;
    // Text that is not an integer, such as "25a" or a value set to empty, gives fallback.
    const int value = Value(key, QString::number(fallback), envName).toInt(&ok);
    return ok ? value : fallback;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}
}

namespace Settings
{
QString FilePath()
{
    // DOMUSTERRA_SETTINGS moves the whole file that every other value is read from.
    if (qEnvironmentVariableIsSet("DOMUSTERRA_SETTINGS"))
        return Env("DOMUSTERRA_SETTINGS");
    return QDir::homePath() + "/.config/Velmora/Redezirivu Domusterra.ini";
}

QString DatabaseUser() { return Value("database/user", QString(), "DOMUSTERRA_DB_USER"); }
QString DatabasePassword() { return Value("database/password", QString(), "DOMUSTERRA_DB_PASSWORD"); }
int DatabasePort() { return IntValue("database/port", 13306, "DOMUSTERRA_DB_PORT"); }
CommandTimeout DatabaseCommandTimeoutSetting()
{
    const char *const env = "DOMUSTERRA_DB_COMMAND_TIMEOUT";
    const QString given = Value("database/command_timeout", QString(), env).trimmed();
    if (given.isEmpty())
        return {defaultCommandTimeout, QString()};
    bool whole = false;
    const qlonglong seconds = given.toLongLong(&whole);
    CommandTimeout used;
    // Whole numbers out of range are clamped, so 1 becomes 2 and 7200 becomes 3600; text such as
    // "1.5" or "ten" gives 10.
    used.seconds = !whole ? defaultCommandTimeout : int(std::clamp<qlonglong>(seconds, minCommandTimeout, maxCommandTimeout));
    // problem is set whenever the value used differs from the one given; it names the environment
    // variable when that supplied the value, otherwise the key and the file.
    if (!whole || used.seconds != seconds) {
        const QString where = qEnvironmentVariableIsSet(env) ? QString(env)
                                                             : "database/command_timeout in " + FilePath();
        used.problem = QString("%1 is \"%2\", which is no whole number of seconds from %3 to %4; %5 is used instead.")
                           .arg(where, given)
                           .arg(minCommandTimeout)
                           .arg(maxCommandTimeout)
                           .arg(used.seconds);
    }
    return used;
}

int DatabaseCommandTimeout()
{
    return DatabaseCommandTimeoutSetting().seconds;
}

void TellUnusableValues()
{
    // The setting is read and checked again, so this reports the same value that
    // DatabaseCommandTimeout uses at that moment.
    const QString problem = DatabaseCommandTimeoutSetting().problem;
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "settings: %s\n", qPrintable(problem));
    qCDebug(lcDomusterra).noquote() << "settings: " + problem;
}
QString DatabaseName() { return Value("database/name", "domusterra", "DOMUSTERRA_DB_NAME"); }

QString RegistryRoot()
{
    return Value("registry/root", QDir::homePath() + "/.config/Velmora/registry", "DOMUSTERRA_REGISTRY_ROOT");
}

QString AdminPassword() { return Value("setup/admin_password", QString()); }
QString UrlBase() { return Value("setup/url_base", QString("http://www.") + makerDomain); }

QString MailMailbox() { return Value("mail/mailbox", QString("office@") + makerDomain); }
QString MailDomain() { return Value("mail/domain", makerDomain); }
QString MailHelo() { return Value("mail/helo", QString("mail.") + makerDomain); }
QString SmtpHost() { return Value("mail/smtp_host", QString()); }
int SmtpPort() { return IntValue("mail/smtp_port", 25); }

QString AboutSite() { return Value("about/site", QString("http://www.") + makerDomain); }
QString AboutMailbox1() { return Value("about/mailbox1", QString("mailto:office@") + makerDomain); }
QString AboutMailbox2() { return Value("about/mailbox2", QString("mailto:support@") + makerDomain); }

QString OfficeProgram() { return Value("office/soffice", QString()); }
// Debian's bridge is installed for the system's interpreter, not for one that PATH may put first.
QString OfficePython() { return Value("office/python", "/usr/bin/python3"); }
QString PrintCommand() { return Value("office/print_command", QString()); }
QString TextEditor() { return Value("office/text_editor", QString()); }

QString ProgramFolder()
{
    if (qEnvironmentVariableIsSet("DOMUSTERRA_PROGRAM_DIR"))
        return WithSlash(Env("DOMUSTERRA_PROGRAM_DIR"));
    // The trailing slash lets callers append a file name directly.
    return WithSlash(QCoreApplication::applicationDirPath());
}
}
