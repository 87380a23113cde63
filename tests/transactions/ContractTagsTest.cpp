/*
 * Tests the contract tags, which fill tagged documents with a transaction's product and owner
 * details read from the test server. A ProgramWorld is made once for the whole run, and before
 * every test a fresh ContractScene empties and reseeds the tables. Each test writes a document
 * into a temporary folder, runs one or more fills on its path and compares the bytes left on disk.
 * FillAll runs the four fills in the order a printed document gets them, and several tests depend
 * on that order. Argument checks are tested apart, by the exception class, code and message each
 * fill raises.
 */
#include "foundation/EQZExceptionUnit.h"
#include "foundation/EQZFileUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramWorld.h"
#include "tests/transactions/ContractScene.h"
#include "transactions/QZMSWordUnit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The contract tags, and the filling of text documents from a transaction's products on the
// real server.
class ContractTagsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt by init before every test, so a column changed with Set in one test never reaches
    // the next.
    std::unique_ptr<ContractScene> scene;
    // Shared by all tests; files are reused by name, such as "a.txt" across the fills rows.
    QTemporaryDir folder;

    // Writes the document under the given name, replacing any earlier file of that name, and
    // returns its path.
    QString Document(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // Truncate keeps a shorter document from ending in bytes left by a longer one. A short
        // write also counts as a failure, and qFatal stops the whole run instead of letting a test
        // read a partial document.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Answers an empty array when the file can't be opened, so a lost file shows up as a failed
    // comparison.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A web archive of a quoted-printable html part, a base64 plain part made of plain, and a
    // picture whose bytes spell a tag.
    static QByteArray WebArchive(const QByteArray &html, const QByteArray &plain)
    {
        // Parts are separated by the "==b" boundary, with CR LF line ends throughout; the last
        // boundary carries the closing "--".
        return "MIME-Version: 1.0\r\n"
               "Content-Type: multipart/related; boundary=\"==b\"\r\n"
               "\r\n"
               "preamble\r\n"
               "--==b\r\n"
               "Content-Type: text/html; charset=\"utf-8\"\r\n"
               "Content-Transfer-Encoding: quoted-printable\r\n"
               "\r\n"
               + html + "\r\n"
               "--==b\r\n"
               "Content-Type: text/plain\r\n"
               "Content-Transfer-Encoding: base64\r\n"
               "\r\n"
               + plain.toBase64() + "\r\n"
               "--==b\r\n"
               "Content-Type: image/gif\r\n"
               "Content-Transfer-Encoding: base64\r\n"
               "\r\n"
               "PG1fcGRfY2l0eT4=\r\n"
               "--==b--\r\n";
    }

    // The four fills of a printed document: both products' details, then both owners'.
    bool FillAll(const QString &path, int secondId) const
    {
        // The third argument marks the main product and the fourth asks for the archive tables.
        // The chain stops at the first fill that answers false.
        QZContractTags &tags = scene->tags;
        return tags.ReplaceFieldsPDA(path, scene->mainId, true, false) && tags.ReplaceFieldsPDA(path, secondId, false, false)
               && tags.ReplaceFieldsODA(path, scene->mainId, true, false)
               && tags.ReplaceFieldsODA(path, secondId, false, false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Made once, because the scenes only borrow its database.
        world = std::make_unique<ProgramWorld>();
        QVERIFY(folder.isValid());
    }

    // ContractScene deletes the products, details and archive rows before seeding, so every test
    // starts from the same three products.
    void init() { scene = std::make_unique<ContractScene>(world->database); }

    void cleanupTestCase()
    {
        // The scene holds a reference to the world's database, so it is released first.
        scene.reset();
        world.reset();
    }

    // Columns are listed in table order, since a text value's number is its place: city is third
    // in "pd", so the main product gets "mp03".
    void theTablesHoldTheLiveMainTagOfEveryColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("product details")
            << "pd"
            << "country state city district street_name street_number total_surface level_surface surface_unit "
               "levels_number sublevels_number block_number apartment_number apartment_level address_details "
               "rooms_number bathrooms_number rent_period_start rent_period_end rent_type price currency details";
        QTest::newRow("owner details")
            << "od"
            << "firstname middlename lastname country state city district street_name street_number "
               "apartment_number block_number address_details homephone officephone mobilephone email cnp seria "
               "seria_number social_security_number details";
    }

    void theTablesHoldTheLiveMainTagOfEveryColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // Both the column order and each tag are checked against the live main form "<m_" + table
        // + "_" + column + ">".
        const QList<QZTagRow> &rows = table == "pd" ? scene->tags.pdTags : scene->tags.odTags;
        QStringList read, tags, expected;
        for (const QZTagRow &row : rows) {
            read << row.column;
            tags << row.tag;
            expected << "<m_" + table + "_" + row.column + ">";
        }
        QCOMPARE(read.join(' '), columns);
        QCOMPARE(tags, expected);
    }

    void searchedTags_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("live");
        QTest::addColumn<bool>("mainProduct");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("searched");
        // A main, live tag is searched exactly as stored.
        QTest::newRow("main, live") << "<m_pd_price>" << "_pd_" << true << false << "<m_pd_price>";
        // The second product swaps the "<m_" prefix for "<s_".
        QTest::newRow("second, live") << "<m_pd_price>" << "_pd_" << false << false << "<s_pd_price>";
        // The archive form puts "_tpd_" in place of the live "_pd_" part.
        QTest::newRow("main, archive") << "<m_pd_price>" << "_pd_" << true << true << "<m_tpd_price>";
        QTest::newRow("second, archive") << "<m_od_email>" << "_od_" << false << true << "<s_tod_email>";
        // Neither "<m_" nor "_pd_" occurs with this letter case, so nothing is swapped.
        QTest::newRow("letter case is exact") << "<M_PD_price>" << "_pd_" << false << true << "<M_PD_price>";
    }

    void searchedTags()
    {
        QFETCH(QString, stored);
        QFETCH(QString, live);
        QFETCH(bool, mainProduct);
        QFETCH(bool, archive);
        QFETCH(QString, searched);
        QCOMPARE(QZContractTags::SearchedTag(stored, live, mainProduct, archive), searched);
    }

    // Every column gets one line with its main and its second tag, so a value written into the
    // wrong line or for the wrong product shows up.
    void everyLiveTagOfBothTablesGetsItsColumnsValue()
    {
        QByteArray document;
        QByteArray expected;
        for (const auto &[rows, table] : {std::pair{&scene->tags.pdTags, 'p'}, std::pair{&scene->tags.odTags, 'o'}}) {
            for (qsizetype i = 0; i < rows->size(); ++i) {
                const QZTagRow &row = rows->at(i);
                const QString second = QString(row.tag).replace("<m_", "<s_");
                // Lines are written with a bare LF, while the expected text ends in CR LF, as text
                // documents are written back with CR LF.
                document += (row.tag + "|" + second + "\n").toLatin1();
                // Typed product columns give their fixed values; price, for example, reads
                // "125000.5" for the main product and "99.25" for the second.
                expected += (scene->Value('m', table, int(i + 1), row.column) + "|"
                             + scene->Value('s', table, int(i + 1), row.column) + "\r\n")
                                .toLatin1();
            }
        }
        const QString path = Document("all.txt", document);
        QVERIFY(FillAll(path, scene->secondId));
        QCOMPARE(Read(path), expected);
    }

    void fills_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("filled");
        // Tags are matched whatever their letter case. Email is the sixteenth owner column, which
        // gives "so16".
        QTest::newRow("capitals, repeats and the second form")
            << "a.txt" << QByteArray("<M_PD_CITY> <m_pd_city>, <m_Pd_City>; <s_pd_city> <S_OD_EMAIL>")
            << QByteArray("mp03 mp03, mp03; sp03 so16");
        // A tag that names no column, an archive form during a live fill, and a tag with no
        // closing bracket all stay. In "<<m_pd_city>>" only the inner tag is replaced.
        QTest::newRow("a tag of no column, the archive forms and broken tags stay")
            << "a.txt" << QByteArray("<m_pd_product_name> <m_tpd_city> <s_tod_email> <m_pd_city <<m_pd_city>>")
            << QByteArray("<m_pd_product_name> <m_tpd_city> <s_tod_email> <m_pd_city <mp03>");
        // A lone LF becomes CR LF, while CR LF and a lone CR are kept.
        QTest::newRow("line ends as CR LF") << "a.txt" << QByteArray("a\nb\r\nc\rd<m_pd_city>\n")
                                            << QByteArray("a\r\nb\r\nc\rdmp03\r\n");
        // The explicit lengths keep the NUL bytes, which would otherwise end the literals.
        QTest::newRow("zero bytes kept") << "a.txt" << QByteArray("a\0<m_pd_city>\0b", 15)
                                         << QByteArray("a\0mp03\0b", 8);
        QTest::newRow("extension in capitals") << "A.TXT" << QByteArray("<m_od_firstname>") << QByteArray("mo01");
        // The non-ASCII value is written in the document's own encoding: two UTF-8 bytes here, the
        // single byte 0xE9 in the next row.
        QTest::newRow("UTF-8 document") << "u.txt" << QByteArray("\xc3\xa9 <m_pd_details>")
                                        << QByteArray("\xc3\xa9 \xc3\xa9 & <script>");
        QTest::newRow("latin1 document") << "l.txt" << QByteArray("\xe9 <m_pd_details>")
                                         << QByteArray("\xe9 \xe9 & <script>");
        // UTF-16 little-endian with its byte order mark is written back in the same form, still
        // with CR LF.
        QTest::newRow("UTF-16 document") << "w.txt"
                                         << QByteArray("\xff\xfe<\0m\0_\0p\0d\0_\0c\0i\0t\0y\0>\0\n\0", 26)
                                         << QByteArray("\xff\xfem\0p\0\x30\0\x33\0\r\0\n\0", 14);
        // In html the value is escaped as entities, and a tag inside a script element is filled
        // too.
        QTest::newRow("html") << "a.html" << QByteArray("<p><m_pd_details></p><script><m_pd_city></script>")
                              << QByteArray("<p>&#233; &amp; &lt;script&gt;</p><script>mp03</script>");
        // Inside an attribute the double quotes become &quot;, while braces and the backslash
        // stay.
        QTest::newRow("htm") << "a.htm" << QByteArray("<a title=\"<m_od_details>\">")
                             << QByteArray("<a title=\"&quot;{x}\\&quot;\">");
        // RTF writes é as \'e9, escapes the braces and doubles the backslash, while &, < and
        // double quotes stay.
        QTest::newRow("rtf") << "a.rtf" << QByteArray("{\\rtf1 <m_pd_details> <m_od_details>}")
                             << QByteArray("{\\rtf1 \\'e9 & <script> \"\\{x\\}\\\\\"}");
    }

    void fills()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, filled);
        // Both details values carry the characters that the html, htm and rtf rows escape.
        scene->Set("product_details", scene->mainId, "details", QString::fromUtf8("é & <script>"));
        scene->Set("owner_details", scene->mainId, "details", "\"{x}\\\"");
        const QString path = Document(name, document);
        QVERIFY(FillAll(path, scene->secondId));
        QCOMPARE(Read(path), filled);
    }

    // Each part is decoded, filled and encoded again. The html value is escaped as html and then
    // as quoted-printable, so its "=" becomes "=3D". The plain part gets CR LF inside its base64.
    void webArchivesAreFilledPartByPart()
    {
        // The html part holds a tag broken by a soft line break; the picture stays as it is.
        scene->Set("product_details", scene->mainId, "details", QString::fromUtf8("<b>é</b> = x"));
        const QString path = Document("a.mht", WebArchive("<p class=3D\"x\"><m_pd_de=\r\ntails> <m_pd_city></p>",
                                                          "Price: <m_pd_price>\n"));
        QVERIFY(FillAll(path, scene->secondId));
        QCOMPARE(Read(path), WebArchive("<p class=3D\"x\">&lt;b&gt;&#233;&lt;/b&gt; =3D x mp03</p>",
                                        "Price: 125000.5\r\n"));
    }

    void aValueHoldingATagIsNotFilledAgain()
    {
        // The second product's fill and the owners' fills run after the main product's details.
        // The tags they find inside this inserted value must still stay as they are.
        scene->Set("product_details", scene->mainId, "address_details", "<s_pd_city> and <m_od_firstname>");
        const QString path = Document("again.txt", "<m_pd_address_details>|<s_pd_city>|<m_od_firstname>");
        QVERIFY(FillAll(path, scene->secondId));
        QCOMPARE(Read(path), QByteArray("<s_pd_city> and <m_od_firstname>|sp03|mo01"));
    }

    void aNullColumnGivesTheEmptyText()
    {
        // NULL is bound through an empty QVariant.
        scene->Set("owner_details", scene->mainId, "email", QVariant());
        const QString path = Document("null.txt", "[<m_od_email>]");
        QVERIFY(FillAll(path, scene->secondId));
        QCOMPARE(Read(path), QByteArray("[]"));
    }

    void aProductWithoutRowsLeavesItsTagsWhileTheOthersAreFilled()
    {
        // The bare product has neither a details row nor an owner row. Its tags stay, the main
        // product's tags are filled, and FillAll still answers true.
        const QString path = Document("bare.txt", "<m_pd_city> <s_pd_city> <m_od_city> <s_od_city>");
        QVERIFY(FillAll(path, scene->bareId));
        QCOMPARE(Read(path), QByteArray("mp03 <s_pd_city> mo06 <s_od_city>"));
    }

    // With no row found, even the line end stays a bare LF, so the file is not rewritten at all.
    void aDocumentWithoutRowsToFillIsLeftUntouched()
    {
        const QByteArray document("<s_pd_city>\n");
        const QString path = Document("untouched.txt", document);
        QVERIFY(scene->tags.ReplaceFieldsPDA(path, scene->bareId, false, false));
        QCOMPARE(Read(path), document);
    }

    void theArchiveFormsAreFilledFromTheArchive()
    {
        // Only the second product gets an archive row, with its city alone set to "Old".
        world->database.Exec(QString("INSERT INTO trans_product_details (product_id, city) VALUES (%1, 'Old')")
                                 .arg(scene->secondId));
        const QString path = Document("archive.txt", "<s_tpd_city> <s_pd_city>");
        // With the archive flag set, the live form "<s_pd_city>" is left alone.
        QVERIFY(scene->tags.ReplaceFieldsPDA(path, scene->secondId, false, true));
        QCOMPARE(Read(path), QByteArray("Old <s_pd_city>"));
    }

    // The second fill reads the file again, so it sees the new text. The "<m_pd_city>" written
    // after the details fill stays unfilled.
    void aDocumentChangedBetweenFillsIsFilledFromItsNewText()
    {
        const QString path = Document("changed.txt", "<m_pd_city>");
        QVERIFY(scene->tags.ReplaceFieldsPDA(path, scene->mainId, true, false));
        Document("changed.txt", "<m_od_city> <m_pd_city>");
        QVERIFY(scene->tags.ReplaceFieldsODA(path, scene->mainId, true, false));
        QCOMPARE(Read(path), QByteArray("mo06 <m_pd_city>"));
    }

    void aFailingQueryAnswersFalseAndLeavesTheDocument()
    {
        const QByteArray document("<m_pd_city>");
        const QString path = Document("failing.txt", document);
        // Renaming the table makes the details query fail, without touching any other table.
        world->database.Exec("RENAME TABLE product_details TO product_details_away");
        LogCapture log;
        const bool filled = scene->tags.ReplaceFieldsPDA(path, scene->mainId, true, false);
        // The name is restored before the checks, so a failed check can't leave the next test's
        // DELETE without its table.
        world->database.Exec("RENAME TABLE product_details_away TO product_details");
        QVERIFY(!filled);
        QCOMPARE(Read(path), document);
        // Exactly one line is logged, and it starts with the method's name.
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY2(log.Lines().first().startsWith("QZMainFormContracts::ReplaceFieldsPDA -> "),
                 qPrintable(log.Lines().first()));
    }

    void argumentErrors_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("path");   // "word" for a Word object, "" for none
        QTest::addColumn<QString>("error");  // class, code and message
        const QString noProduct = "EQZException 1 No product selected.";
        QTest::newRow("PDA without a product") << "PDA" << false << "" << noProduct;
        QTest::newRow("ODA without a product") << "ODA" << false << "" << noProduct;
        // A missing product is reported before a missing path or Word object, as the ODMSWord row
        // with neither shows.
        QTest::newRow("PDMSWord without a product") << "PDMSWord" << false << "word" << noProduct;
        QTest::newRow("ODMSWord without a product, nor a Word object") << "ODMSWord" << false << "" << noProduct;
        // The path "0" is reported as empty, the same as a blank one.
        QTest::newRow("path \"0\"") << "PDA" << true << "0" << "EQZFile 2 Empty path string.";
        QTest::newRow("blank path") << "ODA" << true << " \t" << "EQZFile 2 Empty path string.";
        // The path's leading space is kept in the message.
        QTest::newRow("no such file") << "PDA" << true << " /nonexistent/a.txt"
                                      << "EQZFile 3 \" /nonexistent/a.txt\" is not a file.";
        QTest::newRow("a folder") << "ODA" << true << "/tmp" << "EQZFile 3 \"/tmp\" is not a file.";
        const QString noWord = "EQZFile 2 Invalid \"LibreOffice Writer\" application.";
        QTest::newRow("PDMSWord without a Word object") << "PDMSWord" << true << "" << noWord;
        QTest::newRow("ODMSWord without a Word object") << "ODMSWord" << true << "" << noWord;
    }

    void argumentErrors()
    {
        QFETCH(QString, operation);
        QFETCH(bool, product);
        QFETCH(QString, path);
        QFETCH(QString, error);
        QZContractTags &tags = scene->tags;
        // An id of 0 stands for "no product" in these checks.
        const int id = product ? scene->mainId : 0;
        QZMSWord word;
        // Only the "word" path value gives the Word fills a real object.
        QZMSWord *const wordObject = path == "word" ? &word : nullptr;
        // The lambdas capture by reference, so each one uses this row's id, path and Word object.
        const QHash<QString, std::function<bool()>> operations = {
            {"PDA", [&] { return tags.ReplaceFieldsPDA(path, id, true, false); }},
            {"ODA", [&] { return tags.ReplaceFieldsODA(path, id, true, false); }},
            {"PDMSWord", [&] { return tags.ReplaceFieldsPDMSWord(wordObject, id, true, false); }},
            {"ODMSWord", [&] { return tags.ReplaceFieldsODMSWord(wordObject, id, true, false); }}};
        QString raised;
        // A fill that raises nothing leaves raised empty, which fails the comparison for every
        // row.
        try {
            operations.value(operation)();
        } catch (const EQZException &e) {
            raised = QString("EQZException %1 %2").arg(e.code).arg(e.Message);
        } catch (const EQZFile &e) {
            raised = QString("EQZFile %1 %2").arg(e.code).arg(e.Message);
        }
        QCOMPARE(raised, error);
    }
};

// The test class is declared in this file, so its moc output is included right here.
QTEST_MAIN(ContractTagsTest)
#include "ContractTagsTest.moc"
