#include "platform/ado/AdoQuery.h"

#include "platform/errors/Exception.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
// 32 MB of cells, a hundred thousand rows of ten columns.
const size_t keptCells = size_t(1) << 20;

// The row buffer of a query that went away on this thread, empty but with its memory touched
// already. A query of its own per read (the usual way of the stores) takes it for a large
// result instead of fresh memory, whose first touch costs more than reading the rows.
thread_local std::vector<QVariant> spareRows;

QByteArray AsciiBytes(const QString &name)
{
    for (QChar ch : name)
        if (ch.unicode() >= 0x80)
            return QByteArray();
    return name.toLatin1();
}

// Exact equality, cheap for the usual look-up: a literal of ASCII letters against an ASCII
// name compares as bytes.
bool SameName(QAnyStringView wanted, const QString &name, const QByteArray &ascii)
{
    return wanted.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            return view == QStringView(name);
        else if (!ascii.isNull())
            return view.size() == ascii.size() && std::memcmp(view.data(), ascii.constData(), size_t(ascii.size())) == 0;
        else
            return QAnyStringView::equal(view, name);
    });
}
}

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

const QString &TField::FieldName() const
{
    return name;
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

TADOQuery::~TADOQuery()
{
    Close();
    if (values.capacity() > spareRows.capacity())
        values.swap(spareRows);
}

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
        const bool shadowed = std::any_of(named.cbegin(), named.cend(),
                                          [&](const Named &earlier) { return earlier.field->FieldName() == name; });
        if (!shadowed)
            named.push_back({fields.back().get(), AsciiBytes(name)});
    }
    if (const int size = result.size(); size > 0) {
        const size_t cells = size_t(size) * size_t(columns);
        if (cells > values.capacity() && spareRows.capacity() > values.capacity())
            values.swap(spareRows);
        values.reserve(cells);
    }
    while (result.next())
        for (int column = 0; column < columns; ++column)
            values.push_back(result.value(column));
    // A fetch that fails (a value longer than the driver's buffer) ends next() early.
    if (result.lastError().isValid()) {
        const QString message = Connection->ErrorText(result.lastError());
        Close();
        throw EOleException(message);
    }
    recordCount = columns > 0 ? int(values.size() / size_t(columns)) : 0;
    current = 0;
    active = true;
}

void TADOQuery::Close()
{
    active = false;
    recordCount = 0;
    current = 0;
    named.clear();
    nextGuess = 0;
    fields.clear();
    // The row buffer stays for the next result: filling fresh memory cost more than reading the
    // rows themselves. Only an exceptionally large one is given back.
    values.clear();
    if (values.capacity() > keptCells)
        values.shrink_to_fit();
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

TField *TADOQuery::FindField(QAnyStringView name)
{
    // Callers read the fields of a row in the same order on every row: the search starts
    // after the field found last, so that it mostly hits at the first try.
    const size_t count = named.size();
    for (size_t step = 0, at = nextGuess; step < count; ++step, ++at) {
        if (at == count)
            at = 0;
        if (SameName(name, named[at].field->FieldName(), named[at].ascii)) {
            nextGuess = at + 1;
            return named[at].field;
        }
    }
    for (const Named &candidate : named)
        if (QAnyStringView::compare(name, candidate.field->FieldName(), Qt::CaseInsensitive) == 0)
            return candidate.field;
    return nullptr;
}

TField *TADOQuery::FieldByName(QAnyStringView name)
{
    if (TField *field = FindField(name))
        return field;
    throw EOleException("Field '" + name.toString() + "' not found");
}

void TADOQuery::NoCurrentRow()
{
    throw EOleException("Either BOF or EOF is True, or the current record has been deleted.");
}
