#pragma once

#include "platform/errors/Exception.h"

// The shape shared by the program's own exceptions: a message and the thrower's code.
class CodedException : public Exception
{
public:
    explicit CodedException(const QString &message) : Exception(message) {}
    int code = 0;
};

// Raises T with the code and the fixed message of a failure.
template <typename T>
[[noreturn]] void ThrowCoded(int code, const QString &message)
{
    T error(message);
    error.code = code;
    throw error;
}
