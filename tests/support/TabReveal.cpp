#include "tests/support/TabReveal.h"

#include <QStackedWidget>
#include <QTabWidget>

void Reveal(QWidget *widget)
{
    for (QWidget *inside = widget; inside; inside = inside->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(inside->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(inside);
}
