#include "platform/ado/AdoQuery.h"

#include "platform/errors/Exception.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

void TStrings::Clear()
{
    lines.clear();
    Changed();
}

void TStrings::Add(const QString &line)
{
    lines << line;
    Changed();
}

void TStrings::SetText(const QString &text)
{
    lines = text.split('\n');
    Changed();
}

QString TStrings::Text() const
{
    return lines.join('\n');
}

int TStrings::Count() const
{
    return int(lines.size());
}

void TStrings::Changed()
{
    if (onChange)
        onChange();
}

TField::TField(const TADOQuery *query, int column, const QString &fieldName)
    : owner(query), index(column), name(fieldName)
{
}

QString TField::FieldName() const
{
    return name;
}

QVariant TField::Value() const
{
    return owner->ValueAt(index);
}

bool TField::IsNull() const
{
    return owner->ValueAt(index).isNull();
}

void TField::SaveToFile(const QString &path) const
{
    const QVariant &value = owner->ValueAt(index);
    // A text column holds latin1 text: its bytes are those of latin1.
    const QByteArray bytes = value.typeId() == QMetaType::QString ? value.toString().toLatin1() : value.toByteArray();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("Cannot create file \"" + path + "\". " + file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception("Cannot write file \"" + path + "\". " + file.errorString());
}

TADOQuery::TADOQuery(TADOConnection *connection) : Connection(connection), SQL(&sql), Parameters(&parameters)
{
    // As with the old toolkit, a new statement closes the query and brings its own parameters.
    sql.onChange = [this] {
        Close();
        parsed = ParsedStatement::Parse(sql.Text());
        parameters.Assign(parsed.names);
    };
}

TADOQuery::~TADOQuery() = default;

void TADOQuery::Open()
{
    if (active)
        return;
    QSqlQuery result = RunStatement(Connection, parsed, parameters, true);
    if (!result.isSelect())
        throw EOleException("The statement does not return rows.");

    const QSqlRecord record = result.record();
    const int columns = record.count();
    for (int column = 0; column < columns; ++column) {
        const QString name = record.fieldName(column);
        fields.push_back(std::make_unique<TField>(this, column, name));
        fieldIndex.insert(name, column);   // the first of two equal names wins
    }
    if (const int size = result.size(); size > 0)
        values.reserve(qsizetype(size) * columns);
    while (result.next())
        for (int column = 0; column < columns; ++column)
            values.append(result.value(column));
    // A fetch that fails (a value longer than the driver's buffer) ends next() early.
    if (result.lastError().isValid()) {
        const QString message = Connection->ErrorText(result.lastError());
        Close();
        throw EOleException(message);
    }
    recordCount = columns > 0 ? int(values.size() / columns) : 0;
    current = 0;
    active = true;
}

void TADOQuery::Close()
{
    active = false;
    recordCount = 0;
    current = 0;
    fields.clear();
    fieldIndex.clear();
    values = QList<QVariant>();
}

bool TADOQuery::Active() const
{
    return active;
}

void TADOQuery::CheckActive() const
{
    if (!active)
        throw EOleException("Cannot perform this operation on a closed dataset");
}

int TADOQuery::RecordCount() const
{
    CheckActive();
    return recordCount;
}

void TADOQuery::First()
{
    CheckActive();
    current = 0;
}

void TADOQuery::Next()
{
    CheckActive();
    if (current < recordCount)
        ++current;
}

bool TADOQuery::Eof() const
{
    return !active || current >= recordCount;
}

TField *TADOQuery::FindField(const QString &name)
{
    if (const auto found = fieldIndex.constFind(name); found != fieldIndex.cend())
        return fields[size_t(*found)].get();
    for (const auto &field : fields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField *TADOQuery::FieldByName(const QString &name)
{
    if (TField *field = FindField(name))
        return field;
    throw EOleException("Field '" + name + "' not found");
}

const QVariant &TADOQuery::ValueAt(int column) const
{
    if (Eof())
        throw EOleException("Either BOF or EOF is True, or the current record has been deleted.");
    return values.at(qsizetype(current) * qsizetype(fields.size()) + column);
}
