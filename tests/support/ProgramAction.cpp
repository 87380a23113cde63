#include "tests/support/ProgramAction.h"

#include <QEventLoop>
#include <QTimer>

void RunAsAction(const std::function<void()> &action)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop, &action] {
        action();
        // Posted after what the action left for its end, so handled after it.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
}
