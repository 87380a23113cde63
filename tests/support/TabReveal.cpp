/*
 * Makes a widget visible through nested tabs. Reveal walks up the parents and selects each page
 * whose stack belongs to a QTabWidget. ShowInFront first shows and activates the window.
 */
#include "tests/support/TabReveal.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

void Reveal(QWidget *widget)
{
    for (QWidget *inside = widget; inside; inside = inside->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(inside->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(inside);
}

void ShowInFront(QWidget *widget)
{
    QWidget *window = widget->window();
    window->resize(1200, 900);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    Reveal(widget);
}
