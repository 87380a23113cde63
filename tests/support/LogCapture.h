#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Turns the debug log's category on and collects its lines while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList Lines() const;
    void Clear();

private:
    QtMessageHandler previous;
};
