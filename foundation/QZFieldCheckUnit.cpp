/*
 * Checks a value against the column type text read from the schema. The text is parsed into a
 * name, size, scale and unsigned flag, and the first rule that claims the name decides: a text
 * column's latin1 content and length, an integer column's range, or a decimal column's digits
 * before and after the point. Refusal returns the message, or empty text when the value fits. Fits
 * and Latin1 show the message through the prompt layer and report whether the value passed.
 */
#include "foundation/QZFieldCheckUnit.h"

#include "platform/ado/SqlStatement.h"
#include "platform/prompt/Prompt.h"

#include <QRegularExpression>

#include <optional>

namespace
{
const QString latin1Only = "only Western European (latin1) characters";

QString Message(const QString &caption, const QString &holds)
{
    return "\"" + caption + "\" can hold " + holds + ".\n\nPlease correct it and try again.";
}

// The type's name and its figures: "decimal(32,4)" gives "decimal", 32, 4.
struct SqlType
{
    QString name;
    int size = 0;
    int scale = 0;
    bool isUnsigned = false;

    explicit SqlType(const QString &type)
    {
        // "int(10) unsigned" gives name int, size 10, scale 0 and unsigned. A type that does not
        // match this shape, such as an enum list, leaves name empty; no rule below claims an empty
        // name, so every value passes.
        static const QRegularExpression shape(R"(^(\w+)(?:\((\d+)(?:,(\d+))?\))?( unsigned)?$)");
        const QRegularExpressionMatch match = shape.match(type.trimmed().toLower());
        if (!match.hasMatch())
            return;
        name = match.captured(1);
        size = match.captured(2).toInt();
        scale = match.captured(3).toInt();
        isUnsigned = match.hasCaptured(4);
    }
};

// The characters a text column holds; none for a column that is not text.
std::optional<qint64> TextLength(const SqlType &type)
{
    if (type.name == "varchar" || type.name == "char")
        return type.size;
    if (type.name == "tinytext")
        return 255;
    if (type.name == "text")
        return 65535;
    if (type.name == "mediumtext")
        return 16777215;
    if (type.name == "longtext")
        return 4294967295LL;
    return std::nullopt;
}

QString TextRefusal(const QString &caption, const QString &text, qint64 length)
{
    // latin1 stores one byte per character, so the column's byte length counts characters.
    if (!FitsLatin1(text))
        return Message(caption, latin1Only);
    // The latin1 test comes first, so here each UTF-16 unit counted by size() is one stored
    // character.
    if (text.size() > length)
        return Message(caption, QString("at most %1 characters").arg(length));
    return QString();
}

// Range of an integer column: none for a type that is not an integer.
std::optional<std::pair<qint64, qint64>> IntegerRange(const SqlType &type)
{
    int bits = 0;
    if (type.name == "tinyint")
        bits = 8;
    else if (type.name == "smallint")
        bits = 16;
    else if (type.name == "mediumint")
        bits = 24;
    else if (type.name == "int" || type.name == "integer")
        bits = 32;
    else
        return std::nullopt;
    // An unsigned tinyint's 8 bits give 0 to 255, and a signed one gives -128 to 127. qint64 holds
    // even the unsigned int's top of 4294967295.
    if (type.isUnsigned)
        return std::pair<qint64, qint64>{0, (qint64(1) << bits) - 1};
    return std::pair<qint64, qint64>{-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
}

bool WithinIntegerRange(const QString &text, const std::pair<qint64, qint64> &range)
{
    static const QRegularExpression whole(R"(^[+-]?\d+$)");
    // Only an optional sign and digits are allowed, so a fraction or an exponent is refused for an
    // integer column rather than rounded.
    if (!whole.match(text).hasMatch())
        return false;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // ok is false when the digits overflow qint64, which also refuses the value.
    return ok && value >= range.first && value <= range.second;
}

// The digits a decimal text needs before and after its point, read exactly from the text
// ("1.50e3" needs 4 and 0); none when the text is not a number.
std::optional<std::pair<qint64, qint64>> DecimalDigits(const QString &text)
{
    static const QRegularExpression number(R"(^[+-]?(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$)");
    const QRegularExpressionMatch match = number.match(text);
    // When both digit groups are empty, as in "." or "e5", the text is not a number.
    if (!match.hasMatch() || match.captured(1).size() + match.captured(2).size() == 0)
        return std::nullopt;
    const QString digits = match.captured(1) + match.captured(2);
    // Far beyond any column either way; bounded so that the sums below cannot overflow.
    constexpr qint64 farOut = qint64(1) << 40;
    bool ok = true;
    qint64 exponent = match.captured(3).isEmpty() ? 0 : match.captured(3).toLongLong(&ok);
    if (!ok)
        exponent = match.captured(3).startsWith('-') ? -farOut : farOut;
    exponent = qBound(-farOut, exponent, farOut);
    // point is where the decimal point falls, counted from the left of digits: "1.50e3" has digits
    // 150 and point 1+3=4.
    qint64 point = match.captured(1).size() + exponent;
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits.at(last - 1) == u'0')
        --last;
    // All zeros means the value is zero, which fits any decimal column.
    if (first == last)
        return std::pair<qint64, qint64>{0, 0};
    // Dropping leading zeros moves the point left. For "0.0012", digits is 00012, point is 1 and
    // first is 3, so point becomes -2 and significant is 2, giving 0 digits before the point and
    // 2+2=4 after it.
    point -= first;
    const qint64 significant = last - first;
    return std::pair<qint64, qint64>{qMax<qint64>(0, point), qMax<qint64>(0, significant - point)};
}

QString NumberText(const QVariant &value)
{
    return value.toString().trimmed();
}
}

namespace QZFieldCheck
{
QString Refusal(const QString &caption, const QVariant &value, const QString &sqlType)
{
    const SqlType type(sqlType);
    if (const auto length = TextLength(type))
        return TextRefusal(caption, value.toString(), *length);
    if (const auto range = IntegerRange(type)) {
        if (WithinIntegerRange(NumberText(value), *range))
            return QString();
        return Message(caption, QString("whole numbers from %1 to %2").arg(range->first).arg(range->second));
    }
    if (type.name == "decimal") {
        // decimal(32,4) allows 28 digits before the point and 4 after it.
        const int before = type.size - type.scale;
        const auto digits = DecimalDigits(NumberText(value));
        // A text that is not a number leaves digits empty and gets the same refusal.
        if (digits && digits->first <= before && digits->second <= type.scale)
            return QString();
        return Message(caption, QString("numbers of at most %1 digits before the decimal point and %2 after it")
                                    .arg(before)
                                    .arg(type.scale));
    }
    // Dates, blobs and types the parser left unnamed carry no limit here.
    return QString();
}

bool Fits(const QString &caption, const QVariant &value, const QString &sqlType)
{
    const QString refusal = Refusal(caption, value, sqlType);
    if (refusal.isEmpty())
        return true;
    Prompt::ShowMessage(refusal);
    return false;
}

bool Latin1(const QString &caption, const QString &text)
{
    if (FitsLatin1(text))
        return true;
    Prompt::ShowMessage(Message(caption, latin1Only));
    return false;
}
}
