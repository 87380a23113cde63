#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime, ftBlob };

// One named parameter of a statement (":p_id" is the parameter "p_id").
class TParameter
{
public:
    explicit TParameter(const QString &name);

    // Reads the whole file into Value, byte-exact. Throws Exception when it cannot be read.
    void LoadFromFile(const QString &path, TFieldType type);

    QString Name;
    // Never assigned (an invalid QVariant): the statement is refused. A null value of a
    // type (QVariant(QMetaType::fromType<int>())): SQL NULL.
    QVariant Value;
    TFieldType DataType = ftUnknown;
};

// The parameters of one statement, one per distinct name (a name used twice is bound twice).
class TParameters
{
public:
    // Unknown name: throws EOleException. Names compare without regard to letter case.
    TParameter *ParamByName(const QString &name);
    TParameter *FindParam(const QString &name);
    int Count() const;

    // Recreates the list from the names the statement holds, in order of first use.
    void Assign(const QStringList &names);

private:
    std::vector<std::unique_ptr<TParameter>> items;
    // The items by their case-folded names, so that a statement of many values finds each at once.
    QHash<QString, TParameter *> byName;
};
