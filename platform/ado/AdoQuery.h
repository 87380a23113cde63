#pragma once

#include "platform/ado/AdoConnection.h"
#include "platform/ado/AdoParameters.h"
#include "platform/ado/SqlStatement.h"

#include <QAnyStringView>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TADOQuery;

// The lines of a query's statement.
class TStrings
{
public:
    void Clear();
    void Add(const QString &line);
    void SetText(const QString &text);
    QString Text() const;           // the lines joined by line feeds
    int Count() const;

private:
    friend class TADOQuery;
    void Changed();

    QStringList lines;
    std::function<void()> onChange;
};

// One column of an open query; its value is that of the query's current row.
class TField
{
public:
    TField(const TADOQuery *query, int column, const QString &fieldName);

    const QString &FieldName() const;
    const QVariant &Value() const;  // null for SQL NULL; valid until the query closes
    bool IsNull() const;
    // Writes the value's bytes to the file, byte-exact. Throws Exception when it cannot.
    void SaveToFile(const QString &path) const;

private:
    const TADOQuery *owner;
    int index;
    QString name;
};

// A statement with rows. Open reads the whole result into memory, so the rows stay readable
// in any order until Close.
class TADOQuery
{
public:
    explicit TADOQuery(TADOConnection *connection = nullptr);
    TADOQuery(const TADOQuery &) = delete;
    TADOQuery &operator=(const TADOQuery &) = delete;
    ~TADOQuery();

    // Throws EOleException (server's message, no connection, unbound or unfit parameter).
    void Open();
    void Close();
    bool Active() const;

    int RecordCount() const;
    void First();
    void Next();
    bool Eof() const { return !active || current >= recordCount; }

    // By column name or heading, without regard to letter case; unknown: EOleException.
    // Of two columns with the same name the first one counts.
    TField *FieldByName(QAnyStringView name);
    TField *FindField(QAnyStringView name);

    QPointer<TADOConnection> Connection;    // cleared when the connection is deleted
    TStrings *const SQL;
    TParameters *const Parameters;

private:
    friend class TField;
    // Read for every field of every row: inline.
    const QVariant &ValueAt(int column) const
    {
        if (Eof())
            NoCurrentRow();
        return values[size_t(current) * fields.size() + size_t(column)];
    }
    [[noreturn]] static void NoCurrentRow();
    void CheckActive() const;

    TStrings sql;
    TParameters parameters;
    ParsedStatement parsed;

    bool active = false;
    int recordCount = 0;
    int current = 0;
    std::vector<std::unique_ptr<TField>> fields;
    struct Named
    {
        TField *field;
        QByteArray ascii;                   // the name's bytes when it is plain ASCII, else null
    };
    std::vector<Named> named;               // the fields a name can reach: the first of equal names
    size_t nextGuess = 0;                   // where in named the next look-up starts
    std::vector<QVariant> values;           // row-major, RecordCount x fields
};

inline const QVariant &TField::Value() const
{
    return owner->ValueAt(index);
}

// Points at the query whose rows a reader walks.
class TDataSource
{
public:
    TADOQuery *DataSet = nullptr;
};
