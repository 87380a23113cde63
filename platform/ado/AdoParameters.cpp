/*
 * Loads a parameter's value from a file and keeps a statement's parameters, found by case-folded
 * name through a hash that points into the owned list. Assign rebuilds both, so pointers handed
 * out earlier dangle after it.
 */
#include "platform/ado/AdoParameters.h"

#include "platform/errors/Exception.h"

#include <QFile>

TParameter::TParameter(const QString &name) : Name(name)
{
}

void TParameter::LoadFromFile(const QString &path, TFieldType type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + path + "\". " + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll gives no failure of its own, so a read cut short is caught here rather than stored
    // as a shorter value.
    if (file.error() != QFileDevice::NoError)
        throw Exception("Cannot read file \"" + path + "\". " + file.errorString());
    Value = bytes;
    DataType = type;
}

TParameter *TParameters::FindParam(const QString &name)
{
    return byName.value(name.toCaseFolded());
}

TParameter *TParameters::ParamByName(const QString &name)
{
    if (TParameter *parameter = FindParam(name))
        return parameter;
    throw EOleException("Parameter '" + name + "' not found");
}

int TParameters::Count() const
{
    return int(items.size());
}

void TParameters::Assign(const QStringList &names)
{
    byName.clear();
    items.clear();
    byName.reserve(names.size());
    for (const QString &name : names) {
        // A name seen before in any letter case keeps its first entry: "p_id" then "P_ID" leave
        // one parameter, named "p_id".
        TParameter *&named = byName[name.toCaseFolded()];
        if (!named) {
            items.push_back(std::make_unique<TParameter>(name));
            named = items.back().get();
        }
    }
}
