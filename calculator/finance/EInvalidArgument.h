#pragma once

#include "platform/errors/Exception.h"

// A financial function refused its arguments; the message is the function's name alone.
class EInvalidArgument : public Exception
{
public:
    explicit EInvalidArgument(const char *function) : Exception(QString::fromLatin1(function)) {}
};
