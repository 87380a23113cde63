/*
 * Tests Rtf::ToHtml by loading the HTML it returns into a QTextDocument and checking what a
 * rich-text view would show, not the markup itself. ShownText and Runs both parse the HTML this
 * way. Text compares the shown plain text for each RTF sample. BoldAndItalic checks formatting run
 * by run, and Refused expects malformed input to throw Exception.
 */
#include "platform/errors/Exception.h"
#include "platform/rtf/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace
{
// The document that the reader's HTML gives in a rich-text view.
QString ShownText(const QByteArray &rtf)
{
    QTextDocument document;
    document.setHtml(Rtf::ToHtml(rtf));
    // Only paragraph separators become '\n'; U+2028 from \line stays, so the expected strings can
    // tell \par from \line.
    return document.toRawText().replace(QChar::ParagraphSeparator, '\n');
}

// One QTextFragment, a stretch of text with a single character format, so every bold or italic
// change starts a new Run.
struct Run
{
    QString text;
    bool bold;
    bool italic;
};

QList<Run> Runs(const QByteArray &rtf)
{
    QTextDocument document;
    document.setHtml(Rtf::ToHtml(rtf));
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Counts as bold only when the weight is exactly QFont::Bold.
            runs << Run{fragment.text(), fragment.charFormat().fontWeight() == QFont::Bold,
                        fragment.charFormat().fontItalic()};
        }
    return runs;
}
}

class RtfReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void Text_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("shown");

        // The trailing \par leaves an empty last block, which gives the final newline.
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi First\\par Second\\par}") << "First\nSecond\n";
        QTest::newRow("raw line ends are not text")
            << QByteArray("{\\rtf1 one\r\ntwo\\par\r\nthree}") << "onetwo\nthree";
        QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
        QTest::newRow("line break and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QString("a\u2028b\tc");
        // The first blank ends the control word and the second one is kept as text.
        QTest::newRow("control word eats one blank") << QByteArray("{\\rtf1\\b  bold}") << " bold";
        QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{x\\}\\\\}") << "{x}\\";
        QTest::newRow("hex escapes are Windows-1252")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}") << QString("caf\u00e9 \u20ac \u201cq\u201d");
        QTest::newRow("unicode with its fallback dropped")
            << QByteArray("{\\rtf1 \\u8364?5 and \\u269\\'3f!}") << QString("\u20ac5 and \u010d!");
        // A negative value has 65536 added: -3913 + 65536 = 61623 = 0xF0B7.
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
        QTest::newRow("uc sets the fallback length per group")
            << QByteArray("{\\rtf1 {\\uc2\\u8364xy}z\\u8364?w}") << QString("\u20acz\u20acw");
        QTest::newRow("uc0 has no fallback") << QByteArray("{\\rtf1\\uc0\\u8364 x}") << QString("\u20acx");
        QTest::newRow("named symbols")
            << QByteArray("{\\rtf1 \\ldblquote a\\rdblquote\\emdash b\\~c}") << QString("\u201ca\u201d\u2014b\u00a0c");
        QTest::newRow("tables and info are skipped")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                          "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Nobody}}\\f0\\fs20 Body}")
            << "Body";
        QTest::newRow("starred destinations are skipped, nested too")
            << QByteArray("{\\rtf1 {\\*\\generator Pad {\\b x}}{\\*\\unknown y}shown}") << "shown";
        QTest::newRow("a star inside a group's text does nothing") << QByteArray("{\\rtf1 {a\\*b}}") << "ab";
        QTest::newRow("unknown words are ignored") << QByteArray("{\\rtf1\\viewkind4\\pard\\sa200\\sl276 text}") << "text";
        QTest::newRow("text after the document is ignored") << QByteArray("{\\rtf1 in}out") << "in";
    }

    void Text()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, shown);
        QCOMPARE(ShownText(rtf), shown);
    }

    void BoldAndItalic()
    {
        // \i0 clears italic, and \plain clears both bold and italic before "h".
        const QList<Run> runs = Runs("{\\rtf1 a{\\b b\\i c}d\\i e\\i0 f\\b g\\plain h}");
        QStringList seen;
        for (const Run &run : runs)
            seen << QString("%1:%2%3").arg(run.text, run.bold ? "B" : "", run.italic ? "I" : "");
        QCOMPARE(seen, QStringList({"a:", "b:B", "c:BI", "d:", "e:I", "f:", "g:B", "h:"}));
    }

    void Refused_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Licence agreement");
        QTest::newRow("group without rtf") << QByteArray("{\\ansi text}");
        // This input is one closing brace short.
        QTest::newRow("unclosed group") << QByteArray("{\\rtf1 {\\b text}");
        QTest::newRow("ends in a backslash") << QByteArray("{\\rtf1 text\\");
    }

    void Refused()
    {
        QFETCH(QByteArray, rtf);
        QVERIFY_THROWS_EXCEPTION(Exception, Rtf::ToHtml(rtf));
    }

    void LeadingBlanksBeforeTheDocument()
    {
        // Blanks and line ends before the opening brace are accepted.
        QCOMPARE(ShownText("\r\n  {\\rtf1 ok}"), QString("ok"));
    }
};

QTEST_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
