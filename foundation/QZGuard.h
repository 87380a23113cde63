#pragma once

#include "platform/errors/Exception.h"

#include <QString>
#include <exception>
#include <utility>

// The guarded block of every method of the program's own classes: the body runs, and an
// exception derived from std::exception is logged as one line
//   <scope><tag> -> <message>
// and turns into the method's failure value. EEquation is not a std::exception and passes.
namespace QZGuard
{
// The exception's message: Message for the program's classes, what() for the others.
QString MessageOf(const std::exception &error);

// " :: EOleException" for a database error, " :: EDOMParseError" for a configuration-file
// error, " :: Exception" for any other.
QString KindTag(const std::exception &error);

// Sends "<scope><tag> -> <message>" to the debug log.
void Log(const QString &scope, const std::exception &error, const QString &tag = QString());

// Runs body; on failure logs under scope (with a fixed tag, if given) and returns failure.
template <typename R, typename Body>
R Run(const QString &scope, R failure, Body &&body, const QString &tag = QString())
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        Log(scope, error, tag);
        return failure;
    }
}

// As Run, with the tag naming the kind of the failure (KindTag).
template <typename R, typename Body>
R RunByKind(const QString &scope, R failure, Body &&body)
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        Log(scope, error, KindTag(error));
        return failure;
    }
}

// For a method without result.
template <typename Body>
void RunVoid(const QString &scope, Body &&body, const QString &tag = QString())
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        Log(scope, error, tag);
    }
}

template <typename Body>
void RunVoidByKind(const QString &scope, Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        Log(scope, error, KindTag(error));
    }
}
}
