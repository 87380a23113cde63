/*
 * Checks the Var* functions that convert a QVariant to short, int, double, text or date-time. The
 * tests cover which inputs must throw EVariantTypeCastError, how whole numbers round and
 * range-check, that decimals ignore the default QLocale, and the text forms of numbers, bytes and
 * dates. Most tests are table-driven. Only decimalsIgnoreTheLocale changes shared state, the
 * default locale, and it restores it.
 */
#include "platform/ado/Variants.h"
#include "platform/errors/Exception.h"

#include <QLocale>
#include <QtTest>

#include <functional>

using Cast = std::function<void(const QVariant &)>;
// Cast wraps one conversion in a callable, so refused_data can pair each value with the function
// that must reject it; registering the type lets a data column hold it.
Q_DECLARE_METATYPE(Cast)

class AdoVariantsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refused_data();
    void refused();
    void wholeNumbers_data();
    void wholeNumbers();
    void decimalsIgnoreTheLocale();
    void texts_data();
    void texts();
    void dateTimes_data();
    void dateTimes();
};

void AdoVariantsTest::refused_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Cast>("cast");
    const Cast toShort = [](const QVariant &v) { VarToShort(v); };
    const Cast toInt = [](const QVariant &v) { VarToInt(v); };
    const Cast toDouble = [](const QVariant &v) { VarToDouble(v); };
    const Cast toStr = [](const QVariant &v) { VarToStr(v); };
    const Cast toDateTime = [](const QVariant &v) { VarToDateTime(v); };
    // A QVariant built from a meta-type alone is a typed null that stands for SQL NULL. Every
    // conversion must refuse it rather than yield 0, empty text or a default date.
    const QVariant sqlNull(QMetaType::fromType<int>());
    const QVariant textNull(QMetaType::fromType<QString>());

    QTest::newRow("NULL to short") << sqlNull << toShort;
    QTest::newRow("NULL to integer") << sqlNull << toInt;
    QTest::newRow("NULL to double") << sqlNull << toDouble;
    QTest::newRow("NULL text to text") << textNull << toStr;
    QTest::newRow("NULL to date") << QVariant(QMetaType::fromType<QDateTime>()) << toDateTime;
    // A QVariant with no type at all is refused too.
    QTest::newRow("never assigned") << QVariant() << toInt;
    QTest::newRow("word to integer") << QVariant("abc") << toInt;
    // A comma is not read as a decimal point.
    QTest::newRow("word to double") << QVariant("12,5") << toDouble;
    // Out-of-range values throw instead of wrapping: 40000 exceeds short's 32767, and 2^31 =
    // 2147483648 exceeds int's 2147483647, whether given as signed, text or unsigned.
    QTest::newRow("40000 to short") << QVariant(40000) << toShort;
    QTest::newRow("2^31 to integer") << QVariant(qlonglong(1) << 31) << toInt;
    QTest::newRow("text 2^31 to integer") << QVariant("2147483648") << toInt;
    QTest::newRow("unsigned 2^31 to integer") << QVariant(2147483648u) << toInt;
    QTest::newRow("unsigned 40000 to short") << QVariant(40000u) << toShort;
    QTest::newRow("word to date") << QVariant("yesterday") << toDateTime;
    QTest::newRow("number to date") << QVariant(5) << toDateTime;
}

void AdoVariantsTest::refused()
{
    QFETCH(QVariant, value);
    QFETCH(Cast, cast);
    QVERIFY_THROWS_EXCEPTION(EVariantTypeCastError, cast(value));
}

// Each expected value must come from both VarToInt and VarToShort. Text is trimmed of blanks.
// "2.5" gives 2 and 3.5 gives 4, both consistent with rounding halves to the even neighbour, and
// -1.4 gives -1.
void AdoVariantsTest::wholeNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("int") << QVariant(42) << 42;
    QTest::newRow("long long") << QVariant(qlonglong(-7)) << -7;
    QTest::newRow("unsigned") << QVariant(7u) << 7;
    QTest::newRow("text") << QVariant(" 12 ") << 12;
    QTest::newRow("decimal text") << QVariant("2.5") << 2;
    QTest::newRow("half to even up") << QVariant(3.5) << 4;
    QTest::newRow("negative double") << QVariant(-1.4) << -1;
}

void AdoVariantsTest::wholeNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QCOMPARE(VarToInt(value), expected);
    QCOMPARE(VarToShort(value), short(expected));
}

void AdoVariantsTest::decimalsIgnoreTheLocale()
{
    // The locale is restored before any QCOMPARE runs, because a failing comparison returns from
    // the test and would otherwise leave German set for later tests.
    const QLocale saved;
    // German writes a decimal comma, so a locale-aware conversion would misread "1234.56" or print
    // 2,25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double fromText = VarToDouble(QVariant("1234.56"));
    const double fromNumber = VarToDouble(QVariant(2.25));
    const QString text = VarToStr(QVariant(2.25));
    QLocale::setDefault(saved);
    QCOMPARE(fromText, 1234.56);
    QCOMPARE(fromNumber, 2.25);
    QCOMPARE(text, QString("2.25"));
}

// Bytes are read as latin1, one character per byte. Date-times and dates are written as yyyy-MM-dd
// HH:mm:ss and yyyy-MM-dd.
void AdoVariantsTest::texts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QVariant("Ana") << "Ana";
    QTest::newRow("empty text") << QVariant(QString("")) << "";
    QTest::newRow("integer") << QVariant(-15) << "-15";
    QTest::newRow("double") << QVariant(0.1) << "0.1";
    QTest::newRow("bytes") << QVariant(QByteArray("a\xe9")) << QString::fromLatin1("a\xe9");
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2007, 1, 1), QTime(11, 59, 59))) << "2007-01-01 11:59:59";
    QTest::newRow("date") << QVariant(QDate(2007, 1, 2)) << "2007-01-02";
}

void AdoVariantsTest::texts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(VarToStr(value), expected);
}

// A date alone, or date text without a time, becomes midnight of that day; text is read in the
// same form that texts expects VarToStr to write.
void AdoVariantsTest::dateTimes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime noon(QDate(2007, 1, 1), QTime(11, 59, 59));
    QTest::newRow("date-time") << QVariant(noon) << noon;
    QTest::newRow("date") << QVariant(QDate(2007, 1, 1)) << QDateTime(QDate(2007, 1, 1), QTime(0, 0));
    QTest::newRow("text") << QVariant("2007-01-01 11:59:59") << noon;
    QTest::newRow("date text") << QVariant("2007-01-01") << QDateTime(QDate(2007, 1, 1), QTime(0, 0));
}

void AdoVariantsTest::dateTimes()
{
    QFETCH(QVariant, value);
    QFETCH(QDateTime, expected);
    QCOMPARE(VarToDateTime(value), expected);
}

QTEST_MAIN(AdoVariantsTest)
#include "AdoVariantsTest.moc"
