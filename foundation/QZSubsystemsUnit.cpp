#include "foundation/QZSubsystemsUnit.h"

#include <QMap>

namespace QZSubsystems
{
namespace
{
QMap<int, Form> &FormTable()
{
    static QMap<int, Form> table;
    return table;
}

QMap<QString, std::function<void()>> &Wirings()
{
    static QMap<QString, std::function<void()>> wirings;
    return wirings;
}

QMap<Tab, std::function<void()>> &TabInits()
{
    static QMap<Tab, std::function<void()>> inits;
    return inits;
}
}

void RegisterForm(const Form &form)
{
    FormTable().insert(form.position, form);
}

void RegisterWiring(const QString &subsystem, const std::function<void()> &wire)
{
    Wirings().insert(subsystem, wire);
}

void RegisterTabInit(Tab tab, const std::function<void()> &init)
{
    TabInits().insert(tab, init);
}

QList<Form> Forms()
{
    return FormTable().values();
}

void WireMainForm()
{
    for (const auto &wire : std::as_const(Wirings()))
        wire();
}

void InitTabs()
{
    for (const auto &init : std::as_const(TabInits()))
        init();
}
}
