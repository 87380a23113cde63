/*
 * Tests QZMSWord where no office is installed. The notInstalled cases set PATH and the office
 * settings so that detection fails, then check that the static connect throws while the member
 * form logs and returns false. argumentErrors checks the EQZException codes and messages from bad
 * pointers and strings, and the last test checks that a new QZMSWord, with no application or
 * document, logs one line and returns false from each member. Raised turns a thrown EQZException
 * into comparable text, and LogCapture collects the logged lines.
 */
#include "foundation/EQZExceptionUnit.h"
#include "foundation/QZDebugUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestEnvironment.h"
#include "transactions/QZMSWordUnit.h"

#include <QtTest>

#include <functional>

// The word-processor object where no office is needed: finding the office, and the argument
// errors that its operations raise and its members log.
class MSWordTest : public QObject
{
    Q_OBJECT

    static QString Raised(const std::function<void()> &operation)
    {
        // Returns the exception's code and message joined by one space, or an empty string when
        // the operation throws nothing; exceptions of any other type are not caught here.
        try {
            operation();
        } catch (const EQZException &e) {
            return QString("%1 %2").arg(e.code).arg(e.Message);
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // dbg is created only while it is still null, so an existing debug object is kept.
        if (!dbg)
            dbg = new QZDebug;
    }

    void notInstalled_data()
    {
        QTest::addColumn<QByteArray>("path");      // PATH; null keeps it
        QTest::addColumn<QString>("program");      // office/soffice
        QTest::addColumn<QString>("interpreter");  // office/python; empty keeps the default
        QTest::newRow("no office program on PATH") << QByteArray("/nonexistent") << "" << "";
        QTest::newRow("the configured program is missing") << QByteArray() << "/nonexistent/soffice" << "";
        QTest::newRow("the interpreter lacks the bridge") << QByteArray() << "/bin/sh" << "/bin/false";
        QTest::newRow("the interpreter is missing") << QByteArray() << "/bin/sh" << "/nonexistent/python3";
    }

    void notInstalled()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, program);
        QFETCH(QString, interpreter);
        TestEnvironment environment;
        // A null path sets PATH to its current value, leaving it as it was; otherwise PATH becomes
        // a folder that holds no office program.
        ScopedEnv searchPath("PATH", path.isNull() ? qgetenv("PATH") : path);
        environment.SetSetting("office/soffice", program);
        // An empty interpreter leaves the office/python setting at its default.
        if (!interpreter.isEmpty())
            environment.SetSetting("office/python", interpreter);
        // Each row makes detection fail in a different way: no program on PATH, a configured
        // program that does not exist, or /bin/sh as the program with an interpreter that fails
        // (/bin/false) or does not exist.
        QVERIFY(!QZMSWord::IsMSOfficeInstalled());

        // The static connect throws code 1, while the member form returns false, leaves
        // application null, and logs the same message after its own name.
        QCOMPARE(Raised([] { QZMSWord::ConnectMSWordApplication(true); }),
                 "1 \"LibreOffice Writer\" is not installed on this machine.");
        LogCapture log;
        QZMSWord word;
        QVERIFY(!word._ConnectMSWordApplication(true));
        QVERIFY(!word.application);
        QCOMPARE(log.Lines(), QStringList("QZMSWord::_ConnectMSWordApplication -> \"LibreOffice Writer\" is not "
                                          "installed on this machine."));
    }

    void argumentErrors()
    {
        TWordApplication application;
        // A document with id 1 and a path that does not exist, enough for the argument checks,
        // which need no office.
        TWordDocument document(1, "/nonexistent/a.doc", false);
        // Code 1 marks a null application or document and code 2 a bad string. A path of only a
        // space and a tab counts as empty, and both "0" and "" are refused as the text to find.
        QCOMPARE(Raised([] { QZMSWord::OpenMSWordDocument(nullptr, "/tmp/a.doc"); }),
                 "1 Invalid parameter \"TWordApplication *_wApp\".");
        QCOMPARE(Raised([&] { QZMSWord::OpenMSWordDocument(&application, " \t"); }),
                 "2 Invalid parameter \"const AnsiString path\", empty string.");
        QCOMPARE(Raised([] { QZMSWord::ReplaceString(nullptr, "<m_pd_city>", "x", true); }),
                 "1 Invalid parameter \"TWordApplication *doc\".");
        QCOMPARE(Raised([&] { QZMSWord::ReplaceString(&document, "0", "x", true); }),
                 "2 Invalid parameter \"const AnsiString from\".");
        QCOMPARE(Raised([&] { QZMSWord::ReplaceString(&document, "", "x", true); }),
                 "2 Invalid parameter \"const AnsiString from\".");
    }

    void membersWithoutApplicationOrDocumentLogAndAnswerFalse_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("logged");
        QTest::newRow("open") << "open" << "QZMSWord::_OpenMSWordDocument -> Invalid parameter \"TWordApplication *_wApp\".";
        QTest::newRow("replace") << "replace" << "QZMSWord::_ReplaceString -> Invalid parameter \"TWordApplication *doc\".";
        QTest::newRow("preview") << "preview" << "QZMSWord::PrintPreviewDocument -> No document.";
    }

    void membersWithoutApplicationOrDocumentLogAndAnswerFalse()
    {
        QFETCH(QString, member);
        QFETCH(QString, logged);
        QZMSWord word;
        LogCapture log;
        // Picks the member by the row's name; a new QZMSWord has neither application nor document,
        // so each call is expected to fail.
        const bool answer = member == "open"      ? word._OpenMSWordDocument("/tmp/a.doc")
                            : member == "replace" ? word._ReplaceString("<m_pd_city>", "x", true)
                                                  : word._PrintPreviewDocument();
        QVERIFY(!answer);
        // Exactly one line is logged, naming the member and the missing argument.
        QCOMPARE(log.Lines(), QStringList(logged));
    }
};

QTEST_MAIN(MSWordTest)
#include "MSWordTest.moc"
