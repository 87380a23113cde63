#pragma once

#include "platform/errors/Exception.h"

// A write refused under its table locks because what it rests on changed meanwhile (the row it
// hangs under is gone or may no longer take it, the name was taken): nothing of it was written.
// The message says what changed; QZChange::Write tells it alone.
class EQZRefused : public Exception
{
public:
    using Exception::Exception;
};
