#pragma once

#include <QByteArray>

// Sets or unsets one environment variable for as long as it lives, then puts it back.
class ScopedEnv
{
public:
    // A null value unsets the variable.
    ScopedEnv(const char *name, const QByteArray &value)
        : variable(name), wasSet(qEnvironmentVariableIsSet(name)), saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (wasSet)
            qputenv(variable, saved);
        else
            qunsetenv(variable);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *variable;
    bool wasSet;
    QByteArray saved;
};
