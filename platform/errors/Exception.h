#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Root of the program's and the layers' exceptions: a message and a help context.
// Guarded blocks catch std::exception, so every class below is caught there.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message);
    const char *what() const noexcept override;

    QString Message;
    int HelpContext = 0;

private:
    mutable QByteArray utf8;
};

// A database failure: the server's or the driver's message.
class EOleException : public Exception
{
public:
    // How the failed statement ended on the server. Answered: the server said so (on these
    // tables a statement that fails at a row keeps the rows before it). Unknown: its answer was
    // lost after it had ended, so it may have changed rows or not. StillRunning: it had not
    // ended when the program stopped waiting, and may still change rows.
    enum class Ending { Answered, Unknown, StillRunning };

    using Exception::Exception;
    EOleException(const QString &message, int nativeError, Ending ending = Ending::Answered)
        : Exception(message), NativeError(nativeError), StatementEnding(ending)
    {
    }

    // The server's error number (1690 a value out of range), or the client library's (2000 and
    // up: the server could not be reached or the connection was lost); 0 when unknown.
    int NativeError = 0;
    Ending StatementEnding = Ending::Answered;
};

// A field value that cannot be converted to the type asked for (NULL to a number, text to a number).
class EVariantTypeCastError : public Exception
{
public:
    using Exception::Exception;
};

// The configuration file is not well-formed or not in the expected shape.
class EDOMParseError : public Exception
{
public:
    using Exception::Exception;
};

// A text that cannot be converted to a number.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
