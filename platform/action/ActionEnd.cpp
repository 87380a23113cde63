#include "platform/action/ActionEnd.h"

#include "platform/log/DebugLog.h"
#include "platform/wait/StatementWaitDialog.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <exception>

namespace
{
// The end of the action under way, with what waits for it. Qt delivers a deferred delete once
// control has left the event, or the event loop, from which it was asked for: never in a loop
// entered since, nor in the events that processEvents lets through within that event. Asked for
// from an event sent within the action, it may come in the events that a later wait of the
// action lets through: a wait holds it back.
class End : public QObject
{
public:
    static void Add(const std::function<void()> &work) { Current()->pending << work; }
    static void AddLast(const std::function<void()> &work) { Current()->last << work; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete)
            Run();
        return QObject::event(event);
    }

private:
    static End *Current()
    {
        if (!current) {
            current = new End;
            if (QThread::currentThread()->loopLevel() == 0) {
                End *end = current;
                QTimer::singleShot(0, [end] {
                    end->Run();
                    delete end;
                });
            } else {
                current->deleteLater();
            }
        }
        return current;
    }

    void Run()
    {
        // What is asked for now belongs to the next action.
        if (current == this)
            current = nullptr;
        QList<std::function<void()>> work = std::exchange(pending, {});
        QList<std::function<void()>> atLast = std::exchange(last, {});
        if (StatementWaitDialog::Shown()) {
            // Still the action that waits: its end comes later, and this work before what it
            // asked for since.
            End *later = Current();
            later->pending = work + later->pending;
            later->last = atLast + later->last;
            return;
        }
        // Each piece runs, whatever one before it met: the last ones forget the action's state.
        for (const auto &each : work + atLast) {
            try {
                each();
            } catch (const std::exception &error) {
                qCDebug(lcDomusterra).noquote() << "Work left for the end of an action failed:" << error.what();
            }
        }
    }

    inline static QPointer<End> current;
    QList<std::function<void()>> pending;
    QList<std::function<void()>> last;
};
}

namespace ActionEnd
{
void After(const std::function<void()> &work)
{
    End::Add(work);
}

void Last(const std::function<void()> &work)
{
    End::AddLast(work);
}
}
