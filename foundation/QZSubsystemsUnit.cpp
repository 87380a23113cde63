/*
 * Keeps the registrations in four tables, each a function-local static that exists from its first
 * use. QMap orders each table by its key, which gives Forms their position order and InitTabs and
 * ReadTabsAgain the order of Tab; the wirings run in the order of their subsystem names.
 */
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

QMap<Tab, std::function<void()>> &TabReadings()
{
    static QMap<Tab, std::function<void()>> readings;
    return readings;
}

template <typename Key>
void RunAll(const QMap<Key, std::function<void()>> &table)
{
    for (const auto &run : table)
        run();
}

template <typename Key, typename Entry>
void Put(QMap<Key, Entry> &table, const Key &key, const Entry &entry, bool empty)
{
    // An empty function removes the key; insert replaces an earlier entry under it.
    if (empty)
        table.remove(key);
    else
        table.insert(key, entry);
}
}

void RegisterForm(const Form &form)
{
    // Keyed by position alone: a Form without create removes the one at that place, whatever its
    // destroy.
    Put(FormTable(), form.position, form, !form.create);
}

void RegisterWiring(const QString &subsystem, const std::function<void()> &wire)
{
    Put(Wirings(), subsystem, wire, !wire);
}

void RegisterTabInit(Tab tab, const std::function<void()> &init)
{
    Put(TabInits(), tab, init, !init);
}

void RegisterTabReading(Tab tab, const std::function<void()> &read)
{
    Put(TabReadings(), tab, read, !read);
}

QList<Form> Forms()
{
    return FormTable().values();
}

void WireMainForm()
{
    RunAll(Wirings());
}

void InitTabs()
{
    RunAll(TabInits());
}

void ReadTabsAgain()
{
    RunAll(TabReadings());
}
}
