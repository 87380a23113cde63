/*
 * Casts field values to short, int, double, text and date, and throws EVariantTypeCastError for
 * NULL, for kinds it does not handle and for values out of range. The error message names the
 * value's kind through TypeName. Both whole-number casts go through ToWhole. It reads the driver's
 * own integer kinds directly, then other integer kinds, then texts as exact integers, and last
 * rounds floating numbers and decimal texts, checking the range each time. Dates and numbers in
 * texts use fixed forms, so the user's locale does not matter.
 */
#include "platform/ado/Variants.h"

#include "platform/errors/Exception.h"

#include <cmath>
#include <limits>

namespace
{
// NULL is checked before the kind, so a NULL text is reported as "Null"; any kind not listed here
// is reported as "Integer".
QString TypeName(const QVariant &value)
{
    if (value.isNull())
        return "Null";
    switch (value.typeId()) {
    case QMetaType::QString:
        return "String";
    case QMetaType::QByteArray:
        return "Array of Byte";
    case QMetaType::Double:
    case QMetaType::Float:
        return "Double";
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return "Date";
    case QMetaType::Bool:
        return "Boolean";
    default:
        return "Integer";
    }
}

// For example, 40000 cast to short throws "Could not convert variant of type (Integer) into type
// (Smallint)".
[[noreturn]] void CastError(const QVariant &value, const char *target)
{
    throw EVariantTypeCastError("Could not convert variant of type (" + TypeName(value) + ") into type ("
                                + target + ")");
}

bool IsText(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

bool IsFloating(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Bool counts as a whole number here, so true casts to 1 and false to 0.
bool IsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Texts hold numbers in the server's form: "." as the decimal point, whatever the locale.
bool TextToDouble(const QVariant &value, double &result)
{
    bool ok = false;
    result = value.toString().trimmed().toDouble(&ok);
    return ok;
}

// The value of the type the variant holds; the caller has checked the type.
template <typename T>
const T &Held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

long long Within(long long whole, long long low, long long high, const QVariant &value, const char *target)
{
    // For example, an int of 40000 against the short range [-32768, 32767] is refused rather than
    // wrapped.
    if (whole < low || whole > high)
        CastError(value, target);
    return whole;
}

// A whole number within [low, high]; floating values round to the nearest (half to even).
long long ToWhole(const QVariant &value, long long low, long long high, const char *target)
{
    if (value.isNull())
        CastError(value, target);
    // The driver's own kinds of whole numbers first: they need no conversion.
    switch (value.typeId()) {
    case QMetaType::Int:
        return Within(Held<int>(value), low, high, value, target);
    case QMetaType::UInt:
        return Within(Held<uint>(value), low, high, value, target);
    case QMetaType::LongLong:
        return Within(Held<qlonglong>(value), low, high, value, target);
    default:
        break;
    }
    double number = 0;
    if (IsInteger(value)) {
        bool ok = false;
        const long long whole = value.toLongLong(&ok);
        // An unsigned value above high is refused by its unsigned value, so a large ULongLong is
        // not judged by what a signed conversion makes of it.
        const bool tooLarge = value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(high);
        if (!ok || tooLarge)
            CastError(value, target);
        return Within(whole, low, high, value, target);
    }
    if (IsFloating(value)) {
        number = value.toDouble();
    } else if (IsText(value)) {
        bool ok = false;
        // A text holding an exact integer is taken whole, which keeps precision that a trip
        // through double would lose; "2.5" fails here and goes on to TextToDouble.
        const long long whole = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return Within(whole, low, high, value, target);
        if (!TextToDouble(value, number))
            CastError(value, target);
    } else {
        CastError(value, target);
    }
    // With the default rounding mode, 2.5 becomes 2, 3.5 becomes 4 and " 3.7 " becomes 4.
    number = std::nearbyint(number);
    // Non-finite values are refused, and so are values outside the target's bounds after rounding.
    if (!std::isfinite(number) || number < double(low) || number > double(high))
        CastError(value, target);
    return static_cast<long long>(number);
}
}

short VarToShort(const QVariant &value)
{
    return short(ToWhole(value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max(), "Smallint"));
}

int VarToInt(const QVariant &value)
{
    return int(ToWhole(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "Integer"));
}

double VarToDouble(const QVariant &value)
{
    if (value.isNull())
        CastError(value, "Double");
    if (value.typeId() == QMetaType::Double)
        return Held<double>(value);
    // Other number kinds, bools included, convert directly, so true gives 1.0.
    if (IsNumber(value))
        return value.toDouble();
    double number = 0;
    if (IsText(value) && TextToDouble(value, number))
        return number;
    CastError(value, "Double");
}

QString VarToStr(const QVariant &value)
{
    if (value.isNull())
        CastError(value, "String");
    switch (value.typeId()) {
    case QMetaType::QString:
        return Held<QString>(value);
    case QMetaType::QByteArray:
        // Bytes are read as latin1, one character for each byte.
        return QString::fromLatin1(value.toByteArray());
    case QMetaType::QDateTime:
        // These are the same forms that VarToDateTime parses, so a date cast to text and back
        // keeps its value to the second.
        return value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    case QMetaType::QDate:
        return value.toDate().toString("yyyy-MM-dd");
    case QMetaType::QTime:
        return value.toTime().toString("hh:mm:ss");
    default:
        if (IsNumber(value))
            return value.toString();
        CastError(value, "String");
    }
}

bool IsNumber(const QVariant &value)
{
    return IsFloating(value) || IsInteger(value);
}

QDateTime VarToDateTime(const QVariant &value)
{
    if (value.isNull())
        CastError(value, "Date");
    QDateTime result;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        result = Held<QDateTime>(value);
        break;
    case QMetaType::QDate:
        // A date alone becomes the start of that day in local time.
        result = value.toDate().startOfDay();
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        result = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
        if (!result.isValid())
            result = QDate::fromString(text, "yyyy-MM-dd").startOfDay();
        break;
    }
    // Numbers and other kinds leave result invalid, so they end in the cast error below.
    default:
        break;
    }
    if (!result.isValid())
        CastError(value, "Date");
    return result;
}
