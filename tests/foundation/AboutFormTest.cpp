/*
 * Drives TAboutForm through showing, closing and running modally, each test in its own
 * TestEnvironment built before the form. The licence RTF in the program folder must be loaded into
 * RichEdit1 once per show, keep its formatting and be cleared on close, while a missing or
 * malformed file leaves the area empty and writes one log line. The three URL labels take their
 * text and target from settings read when the form is built. A click on a label calls the opener
 * once, and a prompt is shown only when the opener fails.
 */
#include "foundation/AboutFormUnit.h"
#include "foundation/QZDebugUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/StandInOpener.h"
#include "tests/support/TestEnvironment.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace
{
// Counting this heading in the text shows whether a show appended the licence to text already
// loaded instead of replacing it.
const QString title = "REDEZIRIVU DOMUSTERRA";
}

class AboutFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Created once for every test, so that form code writing to the global dbg finds it before any
    // form is built.
    void initTestCase()
    {
        if (!dbg)
            dbg = new QZDebug;
    }

    void ShowsTheLicenceOnceOnTwoShowings()
    {
        TestEnvironment env;
        env.CopyShippedFile("EULA.rtf");
        // Built after the copy, so the file is already in place when show reads it.
        TAboutForm form;

        form.show();
        const QString first = form.RichEdit1->toPlainText();
        QCOMPARE(form.Label1->text(), QString("Version 1.0"));
        QCOMPARE(first.count(title), 1);
        QVERIFY(first.contains("Copyright \u00a9 Velmora."));
        form.close();
        // Close empties the text, so the second show has to read the file again; comparing that
        // text with first shows the reload gives the same text.
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());

        form.show();
        QCOMPARE(form.RichEdit1->toPlainText(), first);
        QCOMPARE(form.RichEdit1->toPlainText().count(title), 1);
    }

    void ShowsTheLicenceWithItsFormatting()
    {
        TestEnvironment env;
        env.CopyShippedFile("EULA.rtf");
        TAboutForm form;
        form.show();

        const QTextBlock heading = form.RichEdit1->document()->firstBlock();
        QVERIFY(heading.text().startsWith(title));
        // A bold first fragment shows the RTF formatting was kept rather than plain text being
        // inserted.
        QCOMPARE(heading.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        bool italic = false;
        // Scans every fragment of every block. The flag is set only when one fragment's whole text
        // is "Schemator" and it is italic.
        for (QTextBlock block = heading; block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                italic = italic || (it.fragment().text() == "Schemator" && it.fragment().charFormat().fontItalic());
        QVERIFY(italic);
    }

    void MissingLicenceStillShowsTheWindow()
    {
        // No file is copied here, so the licence is missing.
        TestEnvironment env;
        LogCapture log;
        TAboutForm form;

        form.show();
        QVERIFY(form.isVisible());
        QCOMPARE(form.Label1->text(), QString("Version 1.0"));
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
        // Exactly one log line, prefixed with the method and naming the file.
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY(log.Lines().first().startsWith("TAboutForm::FormShow -> "));
        QVERIFY(log.Lines().first().contains("EULA.rtf"));
    }

    void BrokenLicenceLeavesTheAreaEmpty()
    {
        TestEnvironment env;
        QFile file(env.ProgramFolder() + "EULA.rtf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An RTF group that is opened and never closed.
        file.write("{\\rtf1 An agreement that never ends");
        file.close();
        LogCapture log;
        TAboutForm form;

        form.show();
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
        QCOMPARE(log.Lines().size(), 1);
        QVERIFY(log.Lines().first().startsWith("TAboutForm::FormShow -> "));
    }

    void EscapeEndsTheModalWindow()
    {
        TestEnvironment env;
        env.CopyShippedFile("EULA.rtf");
        TAboutForm form;
        // With a zero delay, the lambda runs only once exec's event loop has started, after the
        // show loaded the text; Escape is then sent with the focus inside the rich edit.
        QTimer::singleShot(0, &form, [&form] {
            QVERIFY(!form.RichEdit1->toPlainText().isEmpty());
            form.RichEdit1->setFocus();
            QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
        });
        form.exec();
        QVERIFY(!form.isVisible());
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
    }

    void OkClosesTheWindow()
    {
        TestEnvironment env;
        env.CopyShippedFile("EULA.rtf");
        TAboutForm form;
        form.show();
        // BitBtn1 is the button expected to close the form and clear the text.
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(form.RichEdit1->toPlainText().isEmpty());
    }

    void LinksComeFromTheSettings()
    {
        TestEnvironment env;
        env.SetSetting("about/site", "http://www.agency.test");
        env.SetSetting("about/mailbox1", "mailto:office@agency.test");
        env.SetSetting("about/mailbox2", "mailto:help@agency.test");
        TAboutForm form;

        QCOMPARE(form.acURLLabel1->text(), QString("http://www.agency.test"));
        QCOMPARE(form.acURLLabel1->target, QUrl("http://www.agency.test"));
        QVERIFY(form.acURLLabel1->toolTip().contains("www.agency.test"));
        // The text drops the mailto: scheme, but the target keeps it.
        QCOMPARE(form.acURLLabel2->text(), QString("office@agency.test"));
        QCOMPARE(form.acURLLabel2->target, QUrl("mailto:office@agency.test"));
        QCOMPARE(form.acURLLabel3->text(), QString("help@agency.test"));
        QCOMPARE(form.acURLLabel3->target, QUrl("mailto:help@agency.test"));
    }

    // Each link clicked with a stand-in opener that finds a program for it or none.
    void LinksThatNothingOpensAreTold_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QString>("told");   // empty: nothing
        // The site message ends with the site's URL, and the mail message has the clicked address
        // appended in each row.
        const QString site = "Unable to open the web site.\nYou can open it in a web browser at:\nhttp://www.agency.test";
        const QString mail = "Unable to open the e-mail program.\nYou can write to the address:\n";
        QTest::newRow("site opened") << "acURLLabel1" << QByteArray("exit 0\n") << QString();
        QTest::newRow("site, no browser") << "acURLLabel1" << QByteArray("exit 3\n") << site;
        QTest::newRow("first mailbox, no mail program") << "acURLLabel2" << QByteArray("exit 3\n")
                                                        << mail + "office@agency.test";
        QTest::newRow("second mailbox, no mail program") << "acURLLabel3" << QByteArray("exit 3\n")
                                                         << mail + "help@agency.test";
        QTest::newRow("second mailbox opened") << "acURLLabel3" << QByteArray("exit 0\n") << QString();
    }

    void LinksThatNothingOpensAreTold()
    {
        QFETCH(QString, link);
        QFETCH(QByteArray, opener);
        QFETCH(QString, told);
        TestEnvironment env;
        env.SetSetting("about/site", "http://www.agency.test");
        env.SetSetting("about/mailbox1", "mailto:office@agency.test");
        env.SetSetting("about/mailbox2", "mailto:help@agency.test");
        const StandInOpener standIn(opener);
        QVERIFY(standIn.Ready());
        const ScriptedPrompt prompt;
        TAboutForm form;
        form.show();
        auto *label = form.findChild<TURLLabel *>(link);
        QTest::mouseClick(label, Qt::LeftButton);
        // The opener gets exactly one request, carrying the label's full target, so a mail link
        // passes its mailto URL rather than its shown text.
        QCOMPARE(standIn.Targets(), QStringList("1:" + label->target.toString()));
        // An empty told means no prompt text at all.
        QCOMPARE(prompt.Texts(), told.isEmpty() ? QStringList() : QStringList(told));
    }
};

QTEST_MAIN(AboutFormTest)
#include "AboutFormTest.moc"
