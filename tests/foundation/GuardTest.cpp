/*
 * Checks the error-handling guard, the program's own coded exceptions and the debug log. Each
 * guard form runs a callable and hands back its result; when it throws, the test expects one log
 * line "scope[ :: suffix] -> message" and the fallback value. The ByKind forms add a suffix that
 * names the exception kind. Every row of the data table throws through all five guard forms in
 * turn. Equation errors are expected to pass through the guard unlogged. Debug output must reach
 * the log capture and never a file.
 */
#include "foundation/EQZEquationUnit.h"
#include "foundation/EQZExceptionUnit.h"
#include "foundation/EQZFileUnit.h"
#include "foundation/EQZStringUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZFileUnit.h"
#include "foundation/QZGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <stdexcept>

using Thrower = std::function<void()>;
// Registers the std::function type so QTest data columns can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Thrower)

class GuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates the global debug object that the debug-log tests below write through.
    void initTestCase() { dbg = new QZDebug; }

    // ThrowCoded<T>(code, text) throws a T that carries both values, and what() returns the same
    // text as UTF-8.
    void ownExceptionsCarryCodeAndMessage()
    {
        try {
            ThrowCoded<EQZString>(1, "Empty string.");
            QFAIL("nothing thrown");
        } catch (const EQZString &error) {
            QCOMPARE(error.code, 1);
            QCOMPARE(error.Message, QString("Empty string."));
            QCOMPARE(QString::fromUtf8(error.what()), QString("Empty string."));
        }
        // Caught through the Exception base, so an EQZFile must derive from it for this handler to
        // be reached.
        try {
            ThrowCoded<EQZFile>(2, "\"x\" is not a file.");
        } catch (const Exception &error) {
            QVERIFY(dynamic_cast<const EQZFile *>(&error));
            QCOMPARE(static_cast<const EQZFile &>(error).code, 2);
            QCOMPARE(error.Message, QString("\"x\" is not a file."));
        }
        // An exception built straight from its text, without ThrowCoded, starts with code 0; a
        // default EEquation has code 0 and an empty message.
        const EQZException fresh("text");
        QCOMPARE(fresh.code, 0);
        const EEquation equation;
        QCOMPARE(equation.code, 0);
        QVERIFY(equation.message.isEmpty());
    }

    // byKind is the suffix the ByKind forms must add. Only EOleException and EDOMParseError are
    // named; every other kind, std::runtime_error included, is reported as " :: Exception".
    void guardLogsOneLineAndReturnsFailure_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("byKind");
        QTest::addColumn<QString>("message");

        QTest::newRow("EOleException") << Thrower([] { throw EOleException("Lost connection"); })
                                       << " :: EOleException" << "Lost connection";
        QTest::newRow("EDOMParseError") << Thrower([] { throw EDOMParseError("Unexpected end"); })
                                        << " :: EDOMParseError" << "Unexpected end";
        QTest::newRow("Exception") << Thrower([] { throw Exception("Plain"); }) << " :: Exception" << "Plain";
        QTest::newRow("EVariantTypeCastError")
            << Thrower([] { throw EVariantTypeCastError("Could not convert variant"); }) << " :: Exception"
            << "Could not convert variant";
        QTest::newRow("EConvertError") << Thrower([] { throw EConvertError("'x' is not a valid integer value"); })
                                       << " :: Exception" << "'x' is not a valid integer value";
        QTest::newRow("EQZException") << Thrower([] { ThrowCoded<EQZException>(2, "Invalid argument."); })
                                      << " :: Exception" << "Invalid argument.";
        QTest::newRow("EQZString") << Thrower([] { ThrowCoded<EQZString>(1, "Empty string."); }) << " :: Exception"
                                   << "Empty string.";
        QTest::newRow("EQZFile") << Thrower([] { ThrowCoded<EQZFile>(1, "Empty path string."); }) << " :: Exception"
                                 << "Empty path string.";
        QTest::newRow("std::runtime_error") << Thrower([] { throw std::runtime_error("low level"); })
                                            << " :: Exception" << "low level";
    }

    // The five calls must produce exactly five lines, in call order. Only the ByKind lines carry
    // the row's kind, and the fourth argument of Run is appended to the scope as it is given. For
    // the EOleException row, the second line reads "QZDatabase::Connect :: EOleException -> Lost
    // connection".
    void guardLogsOneLineAndReturnsFailure()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, byKind);
        QFETCH(QString, message);
        LogCapture log;

        // Each failing call must return its fallback (false, -1, "0") and not the value the lambda
        // would have returned.
        QCOMPARE(QZGuard::Run("QZMainConfig::FirstStart", false, [&] { thrower(); return true; }), false);
        QCOMPARE(QZGuard::RunByKind("QZDatabase::Connect", -1, [&] { thrower(); return 1; }), -1);
        QCOMPARE(QZGuard::Run("QZDatabase::GetServerHost", QString("0"), [&] { thrower(); return QString("x"); },
                              " :: error 1"),
                 QString("0"));
        QZGuard::RunVoid("QZFile::WriteFileContent", thrower);
        QZGuard::RunVoidByKind("QZMainForm::InitMainForm", thrower);

        QCOMPARE(log.Lines(), QStringList({"QZMainConfig::FirstStart -> " + message,
                                           "QZDatabase::Connect" + byKind + " -> " + message,
                                           "QZDatabase::GetServerHost :: error 1 -> " + message,
                                           "QZFile::WriteFileContent -> " + message,
                                           "QZMainForm::InitMainForm" + byKind + " -> " + message}));
    }

    // When nothing is thrown, Run returns the callable's own value and logs nothing.
    void guardLetsTheResultThrough()
    {
        LogCapture log;
        QCOMPARE(QZGuard::Run("Scope", 0, [] { return 7; }), 7);
        QVERIFY(log.Lines().isEmpty());
    }

    // An EEquation leaves the guard unchanged, with its code and message intact, so the caller can
    // still handle it.
    void equationErrorPassesTheGuard()
    {
        LogCapture log;
        const auto evaluate = [] {
            EEquation error;
            error.code = 104;
            error.message = "ERROR 104";
            throw error;
        };
        try {
            // The 0.0 fallback must not be returned here; reaching QFAIL means the guard caught
            // the error.
            QZGuard::Run("TEquationForm::Compute", 0.0, [&] { evaluate(); return 1.0; });
            QFAIL("the equation error was swallowed");
        } catch (const EEquation &error) {
            QCOMPARE(error.code, 104);
            QCOMPARE(error.message, QString("ERROR 104"));
        }
        QVERIFY_THROWS_EXCEPTION(EEquation, QZGuard::RunVoidByKind("TEquationForm::Compute", evaluate));
        QVERIFY(log.Lines().isEmpty());
    }

    // DbgOut takes both text and an int, and the int is logged as its decimal digits.
    void debugLogTakesBothKinds()
    {
        LogCapture log;
        dbg->DbgOut(QString("a line"));
        dbg->DbgOut(42);
        QCOMPARE(log.Lines(), QStringList({"a line", "42"}));
    }

    // Logging rules from the environment could switch the category on, so the default can only be
    // checked without them.
    void debugLogIsSilentByDefault()
    {
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("logging rules come from the environment");
        QVERIFY(!lcDomusterra().isDebugEnabled());
    }

    // The recorded log path is relative to the working directory. Moving that directory into a
    // fresh temporary folder makes any file write land where it can be seen.
    void debugLogWritesNoFile()
    {
        const QString logName = QZFile::GetExecutableName(false) + ".log";
        QCOMPARE(dbg->logFilePath, "./" + logName);

        TestEnvironment environment;
        QTemporaryDir current;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        QZDebug local;
        // Writes 1000 lines each through a local QZDebug and the global one, plus a guard failure,
        // before any file checks run.
        for (int i = 0; i < 1000; ++i) {
            local.DbgOut(QString("line %1").arg(i));
            local.DbgOut(i);
            dbg->DbgOut(QString("line %1").arg(i));
        }
        QZGuard::RunVoid("Scope", [] { throw Exception("logged"); });
        // Switches back before the checks, so the later paths refer to the original directory.
        QVERIFY(QDir::setCurrent(previous));

        const QStringList logs{"*.log"};
        // Hidden files count too, so a dot-named log would also fail the check.
        QVERIFY(QDir(current.path()).entryList(logs, QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(environment.ProgramFolder()).entryList(logs, QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/" + logName));
        QVERIFY(!QFile::exists(previous + "/" + logName));
    }
};

// Builds the application object and runs the private slots in the order they are declared.
QTEST_MAIN(GuardTest)
#include "GuardTest.moc"
