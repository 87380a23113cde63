#pragma once

#include "platform/errors/Exception.h"

// The mail server answered a command with a refusal (a 4xx or 5xx reply).
class ESmtpReplyError : public Exception
{
public:
    using Exception::Exception;
};

// The mail server or the name server could not be reached, or stopped answering.
class ESocketError : public Exception
{
public:
    using Exception::Exception;
};
