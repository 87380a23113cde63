#include "foundation/QZActionFailureUnit.h"

#include "platform/prompt/Prompt.h"
#include "platform/wait/StatementWaitDialog.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace
{
bool told = false;

// The end of the action under way, with what waits for it. Qt delivers a deferred delete once
// control has left the event, or the event loop, from which it was asked for: never in a loop
// entered since, nor in the events that processEvents lets through within that event. Asked for
// from an event sent within the action, it may come in the events that a later wait of the
// action lets through: a wait holds it back.
class ActionEnd : public QObject
{
public:
    static void Add(const std::function<void()> &work) { Current()->pending << work; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete)
            Run();
        return QObject::event(event);
    }

private:
    static ActionEnd *Current()
    {
        if (!current) {
            current = new ActionEnd;
            if (QThread::currentThread()->loopLevel() == 0) {
                ActionEnd *end = current;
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
        if (StatementWaitDialog::Shown()) {
            // Still the action that waits: its end comes later, and this work before what it
            // asked for since.
            ActionEnd *later = Current();
            later->pending = work + later->pending;
            return;
        }
        for (const auto &each : work)
            each();
    }

    inline static QPointer<ActionEnd> current;
    QList<std::function<void()>> pending;
};
}

namespace QZActionFailure
{
void MarkTold()
{
    if (told)
        return;
    told = true;
    AfterAction([] { told = false; });
}

void Tell(const QString &text)
{
    Prompt::ShowMessage(text);
    // After the box: with no event loop running, its own loop would end the action.
    MarkTold();
}

bool Told()
{
    return told;
}

void AfterAction(const std::function<void()> &work)
{
    ActionEnd::Add(work);
}

QString ReadFailure(const QString &what, const std::exception &error)
{
    return what + " could not be read from the database.\n\n" + QZGuard::MessageOf(error) + "\n\nPlease try again.";
}
}
