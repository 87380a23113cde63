/*
 * Checks QZString's text helpers: trimming, per-character e-mail and number tests, integer and
 * float validation, locale-dependent number formatting, substring counting and splitting. Most
 * slots are data-driven, one row per case. Slots that need a locale set QLocale::setDefault, call
 * the helper and restore the saved default before any QCOMPARE. A failing QCOMPARE returns from
 * the slot and would otherwise leave the changed locale for later slots. LogCapture separates
 * failures that only throw EQZString from those that return an empty result and log a line.
 */
#include "foundation/EQZStringUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZStringUnit.h"
#include "tests/support/LogCapture.h"

#include <QLocale>
#include <QtTest>

class QZStringTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { dbg = new QZDebug; }

    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        // Blanks, tab, CR and LF go at both ends while the inner blank stays.
        QTest::newRow("blanks and controls") << "\t a b \r\n" << "a b";
        // Control characters 0x01 and 0x1F are trimmed as well.
        QTest::newRow("low controls") << QString("\x01x\x1f") << "x";
        // A non-breaking space is kept at both ends, unlike the plain blank.
        QTest::newRow("non-breaking space stays") << QString::fromUtf16(u"\u00a0x\u00a0") << QString::fromUtf16(u"\u00a0x\u00a0");
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QZString::Trim(text), expected);
    }

    void eMailChar_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("allowAt");
        QTest::addColumn<bool>("expected");
        // Letters, digits, '-', '.' and '_' pass even when allowAt is false.
        for (const char c : {'a', 'z', 'A', 'Z', '0', '9', '-', '.', '_'})
            QTest::addRow("%c", c) << QChar(c) << false << true;
        // Of the characters tested, only '@' depends on allowAt.
        QTest::newRow("@ allowed") << QChar('@') << true << true;
        QTest::newRow("@ not allowed") << QChar('@') << false << false;
        QTest::newRow("blank") << QChar(' ') << true << false;
        QTest::newRow("plus") << QChar('+') << true << false;
        // A non-ASCII letter is refused even with allowAt true.
        QTest::newRow("above 127") << QChar(u'ä') << true << false;
    }
    void eMailChar()
    {
        QFETCH(QChar, c);
        QFETCH(bool, allowAt);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsValidEMailAddressChar(c, allowAt), expected);
    }

    void eMailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        // These pass though they are no usable address: the expectations judge only the
        // characters, with '@' allowed, not the address's structure.
        QTest::newRow("at alone") << "@" << true;
        QTest::newRow("two ats") << "a@b@c" << true;
        QTest::newRow("dots") << "..." << true;
        QTest::newRow("usual") << "office@redezirivu.example" << true;
        // One refused character, blank or umlaut, fails the whole text; the empty text fails too.
        QTest::newRow("blank") << "a b@c" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("ä@b") << false;
    }
    void eMailAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsValidEMailAddress(text), expected);
    }

    void digitNumber_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("allowSigns");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << QChar('0') << false << true;
        QTest::newRow("9") << QChar('9') << false << true;
        // '+', '-' and '.' count only when allowSigns is true.
        for (const char c : {'+', '-', '.'}) {
            QTest::addRow("%c with signs", c) << QChar(c) << true << true;
            QTest::addRow("%c without signs", c) << QChar(c) << false << false;
        }
        QTest::newRow("comma") << QChar(',') << true << false;
        QTest::newRow("letter") << QChar('e') << true << false;
        // A non-ASCII digit is refused, so only '0' to '9' qualify.
        QTest::newRow("arabic-indic digit") << QChar(u'\u0663') << true << false;
    }
    void digitNumber()
    {
        QFETCH(QChar, c);
        QFETCH(bool, allowSigns);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsDigitNumber(c, allowSigns), expected);
    }

    void number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowSigns");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << true << false;
        // Digits are not required: a lone '+', '.' or '-.' passes.
        QTest::newRow("plus with signs") << "+" << true << true;
        QTest::newRow("plus without signs") << "+" << false << false;
        QTest::newRow("12 with signs") << "12" << true << true;
        // Without any sign in the text, allowSigns makes no difference.
        QTest::newRow("12 without signs") << "12" << false << true;
        QTest::newRow("+12.5") << "+12.5" << true << true;
        QTest::newRow("-0") << "-0" << true << true;
        QTest::newRow("dot") << "." << true << true;
        QTest::newRow("-.") << "-." << true << true;
        // A sign must be the first character and appear once; the 1.2.3 row shows at most one dot
        // is allowed.
        QTest::newRow("1+2") << "1+2" << true << false;
        QTest::newRow("+-1") << "+-1" << true << false;
        QTest::newRow("++1") << "++1" << true << false;
        QTest::newRow("1-") << "1-" << true << false;
        QTest::newRow("1.2.3") << "1.2.3" << true << false;
        QTest::newRow("letter") << "12a" << true << false;
        QTest::newRow("blank") << "1 2" << true << false;
    }
    void number()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowSigns);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsNumber(text, allowSigns), expected);
    }

    void integer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("plain") << "123" << true;
        QTest::newRow("signs") << "+7" << true;
        // The full 32-bit int range passes; 2147483648, one past the maximum, fails.
        QTest::newRow("lowest") << "-2147483648" << true;
        QTest::newRow("highest") << "2147483647" << true;
        QTest::newRow("too large") << "2147483648" << false;
        // Leading blanks are skipped, but a trailing blank or a leading tab fails.
        QTest::newRow("leading blanks") << "  12" << true;
        QTest::newRow("trailing blank") << "12 " << false;
        QTest::newRow("leading tab") << "\t12" << false;
        QTest::newRow("decimal") << "1.5" << false;
        // A '$' hexadecimal prefix is refused.
        QTest::newRow("hexadecimal") << "$FF" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("sign alone") << "-" << false;
        // The sign must be followed by a digit, not by a blank.
        QTest::newRow("blank after sign") << "- 5" << false;
        QTest::newRow("blanks only") << "   " << false;
    }
    void integer()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsInteger(text), expected);
    }

    // The separator is the user's; the other one is refused.
    void floatAndDecimal_data()
    {
        const QString sep = QLocale::system().decimalPoint();
        // other is ',' when the separator is '.', and '.' otherwise, so the other-separator row
        // always uses a separator not in use.
        const QString other = sep == "." ? "," : ".";
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("integer") << "-2" << true;
        QTest::newRow("fraction") << "1" + sep + "5" << true;
        // Either side of the separator may be empty, but not both, as the separator-alone row
        // shows.
        QTest::newRow("no integer part") << sep + "5" << true;
        QTest::newRow("no fraction") << "1" + sep << true;
        QTest::newRow("separator alone") << sep << false;
        // An exponent with e or E and an optional sign is accepted, but it must have digits.
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("signed exponent") << "-2" + sep + "5E-3" << true;
        QTest::newRow("exponent without digits") << "1e" << false;
        // Unlike IsInteger, a blank after the number is accepted here.
        QTest::newRow("blanks around") << " 3" + sep + "5 " << true;
        QTest::newRow("other separator") << "1" + other + "5" << false;
        QTest::newRow("two separators") << "1" + sep + "2" + sep + "3" << false;
        QTest::newRow("letters") << "abc" << false;
        // 1e999 exceeds double's range and is refused.
        QTest::newRow("out of range") << "1e999" << false;
    }
    void floatAndDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(QZString::IsFloat(text), expected);
        // IsFloat and IsDecimal must agree on every row.
        QCOMPARE(QZString::IsDecimal(text), expected);
    }

    // The calculators' number texts under a pinned English locale and under a comma locale.
    void numberTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Amounts are grouped and always carry two decimals.
        QTest::newRow("amount") << "en_US" << "amount" << 1234.5 << "1,234.50";
        // The exact binary half in -1234567.125 rounds away from zero to .13.
        QTest::newRow("negative amount") << "en_US" << "amount" << -1234567.125 << "-1,234,567.13";
        // 0.004 gives 0.00 here, whereas the short format gives an empty text.
        QTest::newRow("small amount") << "en_US" << "amount" << 0.004 << "0.00";
        // The comma locale swaps the group and decimal signs, giving 1.234,50.
        QTest::newRow("amount, comma locale") << "de_DE" << "amount" << 1234.5 << "1.234,50";
        QTest::newRow("grouped count") << "en_US" << "grouped" << 1000.0 << "1,000";
        QTest::newRow("plain count") << "en_US" << "plain" << 1000.0 << "1000";
        QTest::newRow("decimal integer") << "en_US" << "integer" << -100000.0 << "-100000";
        QTest::newRow("general, whole") << "en_US" << "general" << 300.0 << "300";
        // General text keeps 15 significant digits: three before the point, twelve after.
        QTest::newRow("general, 15 digits") << "en_US" << "general" << 1000.0 / 3 << "333.333333333333";
        // General text is never grouped.
        QTest::newRow("general, no grouping") << "en_US" << "general" << 1234567.5 << "1234567.5";
        QTest::newRow("general, comma locale") << "de_DE" << "general" << 0.25 << "0,25";
        QTest::newRow("short, one decimal") << "en_US" << "short" << 12.5 << "12.5";
        QTest::newRow("short, rounded to hundredths") << "en_US" << "short" << 100.0 / 3 << "33.33";
        // Short text drops the leading zero and keeps up to two decimals without padding: 12.5
        // stays 12.5, and 1.0 becomes 1.
        QTest::newRow("short, no leading zero") << "en_US" << "short" << 0.5 << ".5";
        QTest::newRow("short, whole") << "en_US" << "short" << 1.0 << "1";
        // Zero, and any value that rounds to zero at hundredths, gives an empty text.
        QTest::newRow("short, zero is empty") << "en_US" << "short" << 0.0 << "";
        QTest::newRow("short, rounds to zero") << "en_US" << "short" << 0.004 << "";
        // A negative value keeps its minus before the dot: -0.25 gives -.25.
        QTest::newRow("short, negative") << "en_US" << "short" << -0.25 << "-.25";
        // The integer part is never cut: 1234567.891 keeps all seven digits and rounds to .89.
        QTest::newRow("short, more digits than the pattern") << "en_US" << "short" << 1234567.891 << "1234567.89";
        QTest::newRow("short, comma locale") << "de_DE" << "short" << 12.5 << "12,5";
    }
    void numberTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        QString text;
        // DecimalIntegerText takes an int, so value is cast, which truncates; its rows use whole
        // numbers. Any format other than those listed, here general, goes to GeneralText.
        if (format == "amount")
            text = QZString::AmountText(value);
        else if (format == "grouped")
            text = QZString::GroupedCountText(value);
        else if (format == "plain")
            text = QZString::PlainCountText(value);
        else if (format == "integer")
            text = QZString::DecimalIntegerText(int(value));
        else if (format == "short")
            text = QZString::ShortDecimalText(value);
        else
            text = QZString::GeneralText(value);
        QLocale::setDefault(saved);
        QCOMPARE(text, expected);
    }

    void toFloatReadsTheLocaleSeparator()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Under the German default, the comma form passes and the dot form fails.
        const bool comma = QZString::IsFloat(" 12,5 ") && !QZString::IsFloat("12.5");
        // Surrounding blanks and the minus sign are accepted when converting.
        const long double value = QZString::ToFloat(" -12,5 ");
        QLocale::setDefault(saved);
        QVERIFY(comma);
        QCOMPARE(double(value), -12.5);
    }

    void strCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expected");
        QTest::newRow("dots") << "a.b.c" << "." << 2;
        // Matches don't overlap: aaaa holds aa twice.
        QTest::newRow("non-overlapping") << "aaaa" << "aa" << 2;
        QTest::newRow("blanks around") << " x x " << "x" << 2;
        // With a blank pattern, the two adjacent blanks in "a  b" count once, not twice, while
        // adjacent dots each count in the row below.
        QTest::newRow("blank pattern, rest trimmed") << "a  b" << " " << 1;
        QTest::newRow("absent") << "abc" << "d" << 0;
        QTest::newRow("adjacent") << "..." << "." << 3;
        QTest::newRow("whole text") << "ab" << "ab" << 1;
    }
    void strCount()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, expected);
        QCOMPARE(QZString::StrCount(text, pattern), expected);
    }

    void emptyInputReachesTheCaller_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty text") << "" << ".";
        QTest::newRow("empty pattern") << "a.b" << "";
    }
    void emptyInputReachesTheCaller()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        LogCapture log;
        // Both StrCount and ExplodeA are tried on each row; each must throw EQZString with code 1
        // and that message, and QFAIL ends the slot if either returns.
        for (int operation = 0; operation < 2; ++operation) {
            try {
                if (operation == 0)
                    QZString::StrCount(text, pattern);
                else
                    QZString::ExplodeA(text, pattern, false);
                QFAIL("nothing thrown");
            } catch (const EQZString &error) {
                QCOMPARE(error.code, 1);
                QCOMPARE(error.Message, QString("Empty string."));
            }
        }
        // These empty inputs throw without logging, whereas
        // explodeOfDelimitersAloneIsEmptyAndLogged expects a log line and no throw.
        QVERIFY(log.Lines().isEmpty());
    }

    void explode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("address") << "192.168.0.1" << false << QStringList{"192", "168", "0", "1"};
        // Without keep, empty pieces at either end are dropped, but an inner empty piece stays.
        QTest::newRow("outer dropped") << ".a.b." << false << QStringList{"a", "b"};
        QTest::newRow("empty piece") << "a..b" << false << QStringList{"a", "", "b"};
        QTest::newRow("no delimiter") << "a" << false << QStringList{"a"};
        // The whole text is trimmed before splitting; the pieces themselves are not.
        QTest::newRow("trimmed first") << "  1.2  " << false << QStringList{"1", "2"};
        QTest::newRow("pieces not trimmed") << "1 . 2" << false << QStringList{"1 ", " 2"};
        QTest::newRow("keep, no delimiter") << "a" << true << QStringList{"a"};
        // With keep, each delimiter becomes an element of its own between the pieces. The ends
        // give no empty pieces, but adjacent delimiters still leave an empty piece between them.
        QTest::newRow("keep, inner") << "a.b" << true << QStringList{"a", ".", "b"};
        QTest::newRow("keep, leading") << ".a" << true << QStringList{".", "a"};
        QTest::newRow("keep, trailing") << "a.b." << true << QStringList{"a", ".", "b", "."};
        QTest::newRow("keep, both ends") << ".a.b.c" << true << QStringList{".", "a", ".", "b", ".", "c"};
        QTest::newRow("keep, adjacent") << "a..b" << true << QStringList{"a", ".", "", ".", "b"};
        // A lone delimiter with keep gives a one-element list, not the empty list and log line
        // that the delimiters-only slot expects without keep.
        QTest::newRow("keep, delimiter alone") << "." << true << QStringList{"."};
    }
    void explode()
    {
        QFETCH(QString, text);
        QFETCH(bool, keep);
        QFETCH(QStringList, expected);
        QCOMPARE(QZString::ExplodeA(text, ".", keep), expected);
    }

    void explodeOfDelimitersAloneIsEmptyAndLogged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("once") << ".";
        QTest::newRow("twice") << "..";
        QTest::newRow("with blanks") << " . ";
    }
    void explodeOfDelimitersAloneIsEmptyAndLogged()
    {
        QFETCH(QString, text);
        LogCapture log;
        // Text of delimiters only, after trimming blanks, returns an empty list and logs one line
        // instead of throwing.
        QVERIFY(QZString::ExplodeA(text, ".", false).isEmpty());
        QCOMPARE(log.Lines(), QStringList{"QZString::ExplodeA -> Empty string."});
    }

    void explodeWithLongerDelimiter()
    {
        QCOMPARE(QZString::ExplodeA("a::b::", "::", false), QStringList({"a", "b"}));
        // A lone trailing ':' is no delimiter and stays in the last piece, while a trailing '::'
        // is dropped like a trailing '.'.
        QCOMPARE(QZString::ExplodeA("a::b:", "::", false), QStringList({"a", "b:"}));
    }

    void generalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("no thousands separator") << 1234567.25 << "1234567.25";
        QTest::newRow("negative") << -2.5 << "-2.5";
        // Up to 15 significant digits are shown: a third shows 15 threes, and 0.1 + 0.2 loses its
        // binary noise at that precision.
        QTest::newRow("a third, 15 digits") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0.3";
        // Fifteen nines are the largest value shown in fixed form; sixteen nines round to 1e+16,
        // and 1e15, with sixteen digits, already takes the exponent form.
        QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
        QTest::newRow("rounds up into the exponent") << 9999999999999999.0 << "1e+16";
        QTest::newRow("1e15") << 1e15 << "1e+15";
        QTest::newRow("1e16") << 1e16 << "1e+16";
        // The exponent has a sign, '+' or '-', and no leading zeros; the mantissa keeps its
        // decimals.
        QTest::newRow("mantissa keeps its digits") << 1.25e20 << "1.25e+20";
        // 0.00001 still shows in fixed form; 0.0000015 switches to the exponent form.
        QTest::newRow("smallest fixed") << 0.00001 << "0.00001";
        QTest::newRow("small") << 0.0000015 << "1.5e-6";
        QTest::newRow("negative small") << -1.5e-7 << "-1.5e-7";
        // The largest double is rounded to 15 significant digits.
        QTest::newRow("huge") << 1.7976931348623157e308 << "1.79769313486232e+308";
    }
    void generalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, literal);
        const QLocale saved;
        // under sets the given locale as default, formats value and restores saved before
        // returning, so a later failed QCOMPARE leaves the default unchanged.
        const auto under = [&](const QLocale &locale, QString (*format)(double)) {
            QLocale::setDefault(locale);
            const QString text = format(value);
            QLocale::setDefault(saved);
            return text;
        };
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale romanian(QLocale::Romanian, QLocale::Romania);
        // Shown with the locale's own separator and exponent sign.
        const auto shownUnder = [&](const QLocale &locale) {
            // Each literal's only 'e' is its exponent marker, so replacing '.' and 'e' yields the
            // localized form.
            return QString(literal).replace(u'.', locale.decimalPoint()).replace(u'e', locale.exponential());
        };
        QCOMPARE(under(english, QZString::FloatToText), shownUnder(english));
        QCOMPARE(under(romanian, QZString::FloatToText), shownUnder(romanian));
        // Romanian uses a comma, so this shows the Romanian comparison really tests another
        // separator whenever the literal has a dot.
        QCOMPARE(shownUnder(romanian).contains(u','), literal.contains(u'.'));
        // FloatToLiteral must give the same dot-and-e text whatever the default locale.
        QCOMPARE(under(english, QZString::FloatToLiteral), literal);
        QCOMPARE(under(romanian, QZString::FloatToLiteral), literal);
    }
};

QTEST_MAIN(QZStringTest)
#include "QZStringTest.moc"
