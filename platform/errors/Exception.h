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
    using Exception::Exception;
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
