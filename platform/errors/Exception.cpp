#include "platform/errors/Exception.h"

Exception::Exception(const QString &message) : Message(message)
{
}

const char *Exception::what() const noexcept
{
    // The message is a public field that throwers may set after construction.
    utf8 = Message.toUtf8();
    return utf8.constData();
}
