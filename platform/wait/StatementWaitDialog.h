#pragma once

#include "platform/ado/StatementWaitNotice.h"

#include <QPointer>

class QProgressDialog;

// The window thread's notice of a wait for a running write: a box without buttons over the
// windows, which tells how long the program has waited, and keeps the windows drawn meanwhile
// while user input stays queued.
class StatementWaitDialog : public StatementWaitNotice
{
public:
    void Begin(int limitSeconds) override;
    void Waited(int seconds) override;
    void End() override;

    static const QString text;
    // A wait's box is shown: the events that it lets through come in the middle of an action.
    static bool Shown();

private:
    inline static int shown = 0;
    QPointer<QProgressDialog> dialog;
    int limit = 0;
};
