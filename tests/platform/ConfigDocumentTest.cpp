/*
 * Tests ConfigDocument against real files in a temporary folder, covering template writing,
 * loading, reading rows, looking up attributes by name or position, setting them and saving. Each
 * test writes XML bytes with Write, loads them with ConfigDocument::Load, and checks either the
 * returned values or the exact bytes read back with Read after Save. The data-driven slots pair
 * each `_data` table with a slot that fetches its columns. All slots share one folder, and the
 * default file name is truncated and rewritten by each test that uses it.
 */
#include "platform/errors/Exception.h"
#include "platform/xml/ConfigDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// The exact bytes WriteTemplate must produce and TemplateText must return. valuesRoundTrip and
// saveToAnUnwritablePlaceRaises also use them as a ready, valid document.
const QByteArray templateBytes = "<?xml version=\"1.0\"?>\n"
                                 "<root>\n"
                                 "  <Username attr1=\"\" attr2=\"false\"/>\n"
                                 "  <Password attr1=\"\" attr2=\"false\"/>\n"
                                 "  <ServerHost attr1=\"\" attr2=\"\"/>\n"
                                 "</root>";

// Flattens rows into "name|first|second" lines joined by line feeds, so a whole result is compared
// as one string. For example, two ServerHost rows give "ServerHost|a|\nServerHost|b|".
QString RowsText(const QList<ConfigRow> &rows)
{
    QStringList lines;
    for (const ConfigRow &row : rows)
        lines.append(row.name + "|" + row.first + "|" + row.second);
    return lines.join('\n');
}
}

class ConfigDocumentTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object, so files written by earlier slots are still present in
    // later ones.
    QTemporaryDir dir;

    // Truncates any earlier file of the same name. It stops the whole run with qFatal if the file
    // cannot be opened or is written short, since every later check would then test the wrong
    // bytes.
    QString Write(const QByteArray &bytes, const QString &name = "Domusterra.config.XML")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

    // Gives an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void templateIsWrittenExactly()
    {
        const QString path = dir.filePath("fresh.XML");
        QVERIFY(ConfigDocument::WriteTemplate(path));
        QCOMPARE(Read(path), templateBytes);
        QCOMPARE(ConfigDocument::TemplateText(), templateBytes);
        // attr1 is the first value and attr2 the second, in file order. An empty attr1 therefore
        // leaves two bars next to each other, as in "Username||false".
        QCOMPARE(RowsText(ConfigDocument::Load(path).Rows()), QString("Username||false\nPassword||false\nServerHost||"));
    }

    // An existing file makes WriteTemplate answer false and leaves the file's bytes exactly as
    // they were.
    void templateNeverOverwritesAFile()
    {
        const QByteArray own = "<root><ServerHost attr1=\"10.1.1.1\" attr2=\"\"/></root>\n";
        const QString path = Write(own, "own.XML");
        QVERIFY(!ConfigDocument::WriteTemplate(path));
        QCOMPARE(Read(path), own);
    }

    // A missing parent folder is reported by an exception, not by a false answer, and no file is
    // left behind.
    void templateInAMissingFolderRaises()
    {
        const QString path = dir.filePath("no/such/folder/Domusterra.config.XML");
        QVERIFY_THROWS_EXCEPTION(Exception, ConfigDocument::WriteTemplate(path));
        QVERIFY(!QFile::exists(path));
    }

    void rows_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("rows");   // empty: reading the rows fails

        // The first and second values come from attribute position, not attribute name: attr2
        // written first becomes the first value.
        QTest::newRow("attributes by position") << QByteArray("<root><ServerHost attr2=\"second\" attr1=\"first\"/></root>")
                                                << "ServerHost|second|first";
        // Children with equal names each give a row, in document order, and none replaces another.
        QTest::newRow("later of equal names kept in order")
            << QByteArray("<root>\n <ServerHost attr1=\"a\" attr2=\"\"/>\n <ServerHost attr1=\"b\" attr2=\"\"/>\n</root>")
            << "ServerHost|a|\nServerHost|b|";
        QTest::newRow("letter case kept") << QByteArray("<root><serverhost attr1=\"x\" attr2=\"y\"/></root>")
                                          << "serverhost|x|y";
        // The row name is the element's local name, with the namespace prefix dropped.
        QTest::newRow("local name without prefix")
            << QByteArray("<root xmlns:q=\"urn:q\"><q:ServerHost attr1=\"x\" attr2=\"y\"/></root>") << "ServerHost|x|y";
        QTest::newRow("third attribute ignored") << QByteArray("<root><A a=\"1\" b=\"2\" c=\"3\"/></root>") << "A|1|2";
        QTest::newRow("grandchildren ignored") << QByteArray("<root><A a=\"1\" b=\"2\"><B/></A></root>") << "A|1|2";
        QTest::newRow("empty root") << QByteArray("<root/>") << "";
        // A comment, text, CDATA or processing instruction directly under the root makes Rows
        // throw. So does a child with fewer than two attributes. LastChildFirstAttribute skips
        // comments and text instead.
        QTest::newRow("comment") << QByteArray("<root><!-- note --><A a=\"1\" b=\"2\"/></root>") << QString();
        QTest::newRow("text") << QByteArray("<root>text<A a=\"1\" b=\"2\"/></root>") << QString();
        QTest::newRow("cdata") << QByteArray("<root><![CDATA[ ]]></root>") << QString();
        QTest::newRow("instruction") << QByteArray("<root><?do this?></root>") << QString();
        QTest::newRow("one attribute") << QByteArray("<root><A a=\"1\"/></root>") << QString();
        QTest::newRow("no attribute") << QByteArray("<root><A/></root>") << QString();
    }

    void rows()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, rows);
        const ConfigDocument document = ConfigDocument::Load(Write(xml));
        // A null expected string (QString()) means Rows must throw. The empty but non-null "" of
        // the "empty root" row means Rows succeeds with no rows.
        if (rows.isNull())
            QVERIFY_THROWS_EXCEPTION(Exception, document.Rows());
        else
            QCOMPARE(RowsText(document.Rows()), rows);
    }

    void parseErrorsCarryTheParsersMessage_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("tag mismatch") << QByteArray("<root><A a=\"1\" b=\"2\"></root>") << "Opening and ending tag mismatch.";
        QTest::newRow("empty file") << QByteArray() << "Premature end of document.";
        QTest::newRow("second root") << QByteArray("<root/><root/>") << "Extra content at end of document.";
    }

    void parseErrorsCarryTheParsersMessage()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        try {
            ConfigDocument::Load(Write(xml));
            QFAIL("no parse error");
        } catch (const EDOMParseError &error) {
            // Only the start is compared, so anything the message carries after the parser's text
            // does not matter.
            QVERIFY2(error.Message.startsWith(message), qPrintable(error.Message));
        }
    }

    void aMissingFileIsAParseError()
    {
        // A file that does not exist fails with the same exception type as malformed XML.
        QVERIFY_THROWS_EXCEPTION(EDOMParseError, ConfigDocument::Load(dir.filePath("missing.XML")));
    }

    void lastChildFirstAttribute_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("value");
        // Only direct children of the root are searched, and the last one with the exact name
        // wins. Its first attribute by position is returned. When nothing matches, the result is
        // an empty string rather than an exception.
        QTest::newRow("last wins") << QByteArray("<root><ServerHost attr1=\"a\" attr2=\"\"/><ServerHost attr1=\"b\" attr2=\"\"/></root>") << "b";
        QTest::newRow("by position") << QByteArray("<root><ServerHost attr2=\"second\" attr1=\"first\"/></root>") << "second";
        QTest::newRow("letter case differs") << QByteArray("<root><serverHost attr1=\"a\" attr2=\"\"/></root>") << "";
        QTest::newRow("nested deeper") << QByteArray("<root><A a=\"\" b=\"\"><ServerHost attr1=\"a\" attr2=\"\"/></A></root>") << "";
        // One attribute is enough here, and a comment or text under the root does not stop the
        // lookup.
        QTest::newRow("comments and text ignored") << QByteArray("<root><!--c-->x<ServerHost attr1=\"a\"/></root>") << "a";
    }

    void lastChildFirstAttribute()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, value);
        QCOMPARE(ConfigDocument::Load(Write(xml)).LastChildFirstAttribute("ServerHost"), value);
    }

    void lastChildWithoutAttributesRaises()
    {
        const ConfigDocument document = ConfigDocument::Load(Write("<root><ServerHost/></root>"));
        // A matching child that has no attribute at all throws rather than giving an empty string.
        QVERIFY_THROWS_EXCEPTION(Exception, document.LastChildFirstAttribute("ServerHost"));
    }

    void attributesByName()
    {
        const QString path = Write("<root><Username attr2=\"true\" attr1=\"anna\"/><Username attr1=\"other\" attr2=\"false\"/>"
                                   "<Password attr1=\"\"/></root>");
        ConfigDocument document = ConfigDocument::Load(path);
        // The value comes from the first Username ("anna", not "other"), looked up by attribute
        // name whatever its position.
        QCOMPARE(document.ElementAttribute("Username", "attr1"), QString("anna"));
        QCOMPARE(document.ElementAttribute("Username", "attr2"), QString("true"));
        // A missing attribute, a missing element, or a name differing only in letter case each
        // throw.
        QVERIFY_THROWS_EXCEPTION(Exception, document.ElementAttribute("Password", "attr2"));
        QVERIFY_THROWS_EXCEPTION(Exception, document.ElementAttribute("ServerHost", "attr1"));
        QVERIFY_THROWS_EXCEPTION(Exception, document.ElementAttribute("username", "attr1"));

        // Setting replaces the value where it stands and keeps attribute order. A missing
        // attribute, such as Password's attr2, is added at the end of the element. A missing
        // element throws.
        document.SetElementAttribute("Username", "attr1", "bob");
        document.SetElementAttribute("Password", "attr2", "false");
        QVERIFY_THROWS_EXCEPTION(Exception, document.SetElementAttribute("ServerHost", "attr1", "x"));
        document.Save(path);
        // Save adds no XML declaration or trailing line feed that the source lacked.
        QCOMPARE(Read(path), QByteArray("<root><Username attr2=\"true\" attr1=\"bob\"/><Username attr1=\"other\" attr2=\"false\"/>"
                                        "<Password attr1=\"\" attr2=\"false\"/></root>"));
    }

    void saveKeepsEverythingElse()
    {
        // The declaration, comments, indentation, attribute order, extra attributes, escaped
        // entities and nested elements must all survive byte for byte.
        const QByteArray before = "<?xml version=\"1.0\"?>\n"
                                  "<!-- settings -->\n"
                                  "<root>\n"
                                  "  <Password attr2=\"true\" attr1=\"c2VjcmV0\"/>\n"
                                  "  <!-- the server -->\n"
                                  "  <ServerHost attr1=\"10.0.0.1\" attr2=\"\" extra=\"x\"/>\n"
                                  "  <Other b=\"&amp;&lt;&quot;\" a=\"1\"><Inner>text</Inner></Other>\n"
                                  "  <Username attr1=\"anna\" attr2=\"true\"/>\n"
                                  "</root>";
        const QString path = Write(before);
        ConfigDocument document = ConfigDocument::Load(path);
        document.SetLastChildAttribute("ServerHost", "attr1", "192.168.1.20");
        document.Save(path);
        // The expected bytes differ from the original only in the one changed address.
        QByteArray after = before;
        after.replace("10.0.0.1", "192.168.1.20");
        QCOMPARE(Read(path), after);
    }

    void savedAddressIsTheOneReadBack()
    {
        const QString path = Write("<?xml version=\"1.0\"?>\n<root>\n  <ServerHost attr1=\"1.1.1.1\" attr2=\"\"/>\n"
                                   "  <Username attr1=\"\" attr2=\"false\"/>\n  <ServerHost attr1=\"2.2.2.2\" attr2=\"\"/>\n</root>");
        ConfigDocument document = ConfigDocument::Load(path);
        document.SetLastChildAttribute("ServerHost", "attr1", "3.3.3.3");
        document.Save(path);

        const ConfigDocument reloaded = ConfigDocument::Load(path);
        QCOMPARE(reloaded.LastChildFirstAttribute("ServerHost"), QString("3.3.3.3"));
        // Only the last ServerHost changes, the same one LastChildFirstAttribute reads, and the
        // first keeps 1.1.1.1.
        QCOMPARE(RowsText(reloaded.Rows()), QString("ServerHost|1.1.1.1|\nUsername||false\nServerHost|3.3.3.3|"));
    }

    void savingWithoutTheElementRaises()
    {
        ConfigDocument document = ConfigDocument::Load(Write("<root><Username attr1=\"\" attr2=\"\"/></root>"));
        QVERIFY_THROWS_EXCEPTION(Exception, document.SetLastChildAttribute("ServerHost", "attr1", "1.2.3.4"));
    }

    void valuesRoundTrip()
    {
        // Tab and line feed are included because an XML parser turns them into spaces in an
        // attribute value unless they are written escaped. The ampersand, angle brackets, quotes
        // and non-ASCII letters must come back unchanged too.
        const QString value = QString::fromUtf8("Zoë & <Ştefan> \"quoted\"\tline\nnext");
        const QString path = Write(templateBytes);
        ConfigDocument document = ConfigDocument::Load(path);
        document.SetElementAttribute("Username", "attr1", value);
        document.Save(path);
        QCOMPARE(ConfigDocument::Load(path).ElementAttribute("Username", "attr1"), value);
    }

    void saveToAnUnwritablePlaceRaises()
    {
        const ConfigDocument document = ConfigDocument::Load(Write(templateBytes));
        // Saving to a folder that does not exist throws instead of failing silently.
        QVERIFY_THROWS_EXCEPTION(Exception, document.Save(dir.filePath("no/such/folder/x.XML")));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ConfigDocumentTest)
#include "ConfigDocumentTest.moc"
