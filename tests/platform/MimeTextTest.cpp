/*
 * Checks MimeText::Transform on MIME documents. The callback gets each text part's body decoded,
 * together with its subtype. Whatever the callback returns is encoded back with that part's own
 * transfer encoding, and every other part is copied unchanged. Parts records what the callback is
 * handed and gives every body back as it came. Archive builds a nested multipart document: an HTML
 * part in the encoding under test, a part with no headers at all, and a base64 image after them.
 */
#include "platform/text/MimeText.h"

#include <QtTest>

// The text parts of a web archive, handed decoded to a filter and encoded back.
class MimeTextTest : public QObject
{
    Q_OBJECT

    // The text parts' contents as a filter gets them, "subtype: content" each.
    static QByteArrayList Parts(const QByteArray &document)
    {
        // Each entry reads "subtype: content", so one comparison checks both the subtype the
        // callback was given and the decoded body.
        QByteArrayList parts;
        // The callback returns its input unchanged and the transform's result is dropped, so only
        // what reaches the filter is recorded.
        MimeText::Transform(document, [&](const QByteArray &content, const QByteArray &subtype) {
            parts << subtype + ": " + content;
            // Returning the content as it came means the filter changes nothing, whatever the
            // encoding of the part.
            return content;
        });
        return parts;
    }

    static QByteArray Archive(const QByteArray &encoding, const QByteArray &content)
    {
        // The inner boundary is quoted on a folded header line. The second alternative has an
        // empty header block and must still reach the filter, as plain. The image must never reach
        // it, and the CRLF before each boundary line is not part of a body.
        return "Content-Type: multipart/related; boundary=b1\r\n\r\n"
               "--b1\r\n"
               "Content-Type: multipart/alternative;\r\n\tboundary=\"b2\"\r\n\r\n"
               "--b2\r\n"
               "Content-Type: text/html\r\nContent-Transfer-Encoding: "
               + encoding + "\r\n\r\n" + content + "\r\n--b2\r\n"
               "\r\n"
               "no type\r\n"
               "--b2--\r\n"
               "--b1\r\n"
               "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n"
               "--b1--\r\n";
    }

private Q_SLOTS:
    void everyTextPartReachesTheFilterDecoded_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("content");
        // All three rows must decode to the bytes of this 8bit row. "Quoted-Printable" is written
        // in mixed case, so the encoding name must be matched without regard to case.
        QTest::newRow("8bit") << QByteArray("8bit") << QByteArray("<p>\xe9</p>");
        QTest::newRow("quoted-printable, a soft break and an escape")
            << QByteArray("Quoted-Printable") << QByteArray("<p>=E9=\r\n</p>");
        // The base64 text is split over two lines, so the line break inside it must be skipped
        // before decoding.
        QTest::newRow("base64 over two lines") << QByteArray("base64") << QByteArray("PHA+\r\n6TwvcD4=");
    }

    void everyTextPartReachesTheFilterDecoded()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, content);
        const QByteArrayList parts = Parts(Archive(encoding, content));
        // Exactly two calls: the HTML part and the header-less part. The image in the outer
        // multipart is never handed over.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0], QByteArray("html: <p>\xe9</p>"));
        QCOMPARE(parts[1], QByteArray("plain: no type"));
    }

    void whatTheFilterAnswersIsEncodedBackTheSameWay_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("8bit") << QByteArray("8bit");
        QTest::newRow("quoted-printable") << QByteArray("quoted-printable");
        QTest::newRow("base64") << QByteArray("base64");
    }

    void whatTheFilterAnswersIsEncodedBackTheSameWay()
    {
        QFETCH(QByteArray, encoding);
        // A long line, a line ending in a blank, an equals sign and bytes beyond ASCII.
        const QByteArray answer = QByteArray(100, 'x') + " a=b \xe9\r\nend \r\nlast";
        // The HTML part gets the answer and the header-less part gets "plain". Reading the result
        // back through Parts must give both byte for byte, whatever the encoding had to escape or
        // wrap.
        const QByteArray written = MimeText::Transform(Archive(encoding, "x"), [&](const QByteArray &, const QByteArray &subtype) {
            return subtype == "html" ? answer : QByteArray("plain");
        });
        QCOMPARE(Parts(written), (QByteArrayList{"html: " + answer, "plain: plain"}));
        // Only quoted-printable and base64 output is held to the line limit; 8bit output keeps the
        // 100-character line as it is.
        for (const QByteArray &line : written.split('\n'))
            QVERIFY2(encoding == "8bit" || line.size() <= 77, line.constData());   // 76 and the CR
        // The image part and the closing boundary after the rewritten parts come out unchanged.
        QVERIFY(written.endsWith("--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n"
                                 "--b1--\r\n"));
    }

    void aDocumentWithoutPartsOrWithBareLineEnds()
    {
        // Bare LF line ends are accepted. A document that is a single part keeps its final line
        // end, because no boundary follows to take it.
        QCOMPARE(Parts("Content-Type: text/html\n\n<p>one</p>\n"), QByteArrayList{"html: <p>one</p>\n"});
        // Here the CR-less line end before "--q--" belongs to the boundary, so the body is "body".
        // The empty header block makes the part plain.
        QCOMPARE(Parts("Content-Type: multipart/related; boundary=\"q\"\n\n--q\n\nbody\n--q--\n"),
                 QByteArrayList{"plain: body"});
        // No header block and a non-text type both end with no call to the filter at all.
        QCOMPARE(Parts("no header block at all"), QByteArrayList());
        QCOMPARE(Parts("Content-Type: image/gif\r\n\r\nGIF89a"), QByteArrayList());
    }
};

QTEST_MAIN(MimeTextTest)
#include "MimeTextTest.moc"
