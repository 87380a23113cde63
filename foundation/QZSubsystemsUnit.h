#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// What the subsystems add to the main program, registered from its main() (a static
// initialiser in a static library would be dropped by the linker) so that the foundation
// never links them: their windows at their places in the start-up's creation order, the
// wiring of their main window handlers, the initialisation of their tab after a login, and
// how their tab reads again what it shows.
// Registering again under the same place, subsystem or tab replaces the earlier entry; an
// entry without a function removes it.
namespace QZSubsystems
{
// The tabs in the order InitMainForm initialises them.
enum class Tab { Domusterra, Transactions, Contracts, Search };

struct Form
{
    int position = 0;
    std::function<QWidget *()> create;   // makes the window and sets its global
    std::function<void()> destroy;       // deletes it and clears the global
};

void RegisterForm(const Form &form);

// The window class T in global at its position of the creation order.
template <typename T>
void RegisterForm(int position, T *&global)
{
    RegisterForm({position,
                  [&global]() -> QWidget * {
                      global = new T;
                      return global;
                  },
                  [&global] {
                      delete global;
                      global = nullptr;
                  }});
}

// wire runs once the windows exist, after each start-up or test world that creates them.
void RegisterWiring(const QString &subsystem, const std::function<void()> &wire);
void RegisterTabInit(Tab tab, const std::function<void()> &init);
// read reads again from the database what the tab shows, for a window that may no longer agree
// with it (a change whose answer was lost).
void RegisterTabReading(Tab tab, const std::function<void()> &read);

// The registered windows by position.
QList<Form> Forms();
void WireMainForm();
// The registered tab initialisations, in the order of Tab.
void InitTabs();
// The registered tab readings, in the order of Tab.
void ReadTabsAgain();
}
